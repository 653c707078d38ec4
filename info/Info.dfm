object InfoFenster: TInfoFenster
  ActiveControl = OKButton
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Info'
  ClientHeight = 226
  ClientWidth = 391
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'System'
  Font.Style = []
  KeyPreview = True
  Position = poScreenCenter
  OnKeyDown = FormKeyDown
  object Panel1: TPanel
    Left = 5
    Top = 12
    Width = 371
    Height = 173
    BevelInner = bvRaised
    BevelOuter = bvLowered
    object ProgramIcon: TImage
      Left = 8
      Top = 10
      Width = 153
      Height = 154
      Picture.Resource = 'Vantrel.bmp'
      Stretch = True
    end
    object Version: TLabel
      Left = 207
      Top = 46
      Width = 111
      Height = 13
      Alignment = taCenter
      AutoSize = False
      Caption = 'Version 2.0'
      Font.Color = clBlack
      Font.Height = -12
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object DSLabel1: TDSLabel
      Left = 164
      Top = 6
      Width = 193
      Height = 29
      Alignment = taCenter
      AutoSize = False
      Caption = 'Vantrel'
      Color = clBtnFace
      Font.Color = clWhite
      Font.Height = -24
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentColor = False
      ParentFont = False
      Shadow.Direction = tdDownRight
      Shadow.Offset = 3
      Shadow.Style = tsSolid
      Shadow.EnabledColor = clGray
      Shadow.DisabledColor = clBtnShadow
    end
  end
  object OKButton: TBitBtn
    Left = 155
    Top = 191
    Width = 67
    Height = 27
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Kind = bkOK
    Margin = 2
    ParentFont = False
    Spacing = -1
    OnClick = OKButtonClick
  end
end
