object Form1: TForm1
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  ClientHeight = 104
  ClientWidth = 161
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'System'
  Font.Style = []
  FormStyle = fsStayOnTop
  Hint = 'Popup-Menu mit rechter Maustaste'
  KeyPreview = True
  PopupMenu = PopupMenu1
  Position = poDefault
  ShowHint = True
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object Label2: TLabel
    Left = 39
    Top = 34
    Width = 41
    Height = 13
    Alignment = taRightJustify
    Caption = 'System'
    Font.Color = clBlack
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
    ParentFont = False
    ParentShowHint = False
    ShowHint = False
  end
  object Label3: TLabel
    Left = 57
    Top = 58
    Width = 23
    Height = 13
    Alignment = taRightJustify
    Caption = 'GDI'
    Font.Color = clBlack
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
    ParentFont = False
    ParentShowHint = False
    ShowHint = False
  end
  object Label4: TLabel
    Left = 47
    Top = 82
    Width = 33
    Height = 13
    Alignment = taRightJustify
    Caption = 'Users'
    Font.Color = clBlack
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentColor = True
    ParentFont = False
    ParentShowHint = False
    ShowHint = False
  end
  object Panel1: TPanel
    Left = 84
    Top = 28
    Width = 73
    Height = 21
    ParentShowHint = False
    ShowHint = False
    object Gauge1: TGauge
      Left = 1
      Top = 1
      Width = 71
      Height = 19
      Align = alClient
      BackColor = clYellow
      BorderStyle = bsNone
      ForeColor = clGreen
      ParentShowHint = False
      Progress = 0
      ShowHint = False
      ShowText = False
    end
  end
  object Panel2: TPanel
    Left = 84
    Top = 52
    Width = 73
    Height = 21
    ParentShowHint = False
    ShowHint = False
    object Gauge2: TGauge
      Left = 1
      Top = 1
      Width = 71
      Height = 19
      Align = alClient
      BackColor = clYellow
      BorderStyle = bsNone
      ForeColor = clGreen
      ParentShowHint = False
      Progress = 0
      ShowHint = False
      ShowText = False
    end
  end
  object Panel3: TPanel
    Left = 84
    Top = 76
    Width = 73
    Height = 21
    ParentShowHint = False
    ShowHint = False
    object Gauge3: TGauge
      Left = 1
      Top = 1
      Width = 71
      Height = 19
      Align = alClient
      BackColor = clYellow
      BorderStyle = bsNone
      ForeColor = clBlack
      ParentShowHint = False
      Progress = 0
      ShowHint = False
      ShowText = False
    end
  end
  object Panel4: TPanel
    Left = 4
    Top = 4
    Width = 77
    Height = 21
    BevelOuter = bvLowered
    Font.Color = clBlack
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    Hint = 'gesamter freier'#13'Speicher f'#252'r '#13'WIndows|gesamter freier Speicher f'#252'r  WIndows'
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
  end
  object Panel6: TPanel
    Left = 84
    Top = 4
    Width = 73
    Height = 21
    BevelOuter = bvLowered
    Font.Color = clBlack
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    Hint = 'Speichergewinn bzw.'#13'Speicherverlust|Speichergewinn bzw. Speicherverlust'
    ParentFont = False
    ParentShowHint = False
    ShowHint = True
  end
  object Marquee1: TMarquee
    Left = 4
    Top = 28
    Width = 153
    Height = 73
    BevelOuter = bvLowered
    BevelWidth = 3
    Font.Color = clBlue
    Font.Height = -8
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    ScrollDown = False
    Visible = False
    OnDone = Marquee1Done
  end
  object ColorDialog1: TColorDialog
  end
  object Timer1: TTimer
    Interval = 2000
    OnTimer = Timer1Timer
  end
  object PopupMenu1: TPopupMenu
    object Obenlinks1: TMenuItem
      Caption = '&Oben links'
      OnClick = Obenlinks1Click
    end
    object Untenrechts1: TMenuItem
      Caption = '&Unten rechts'
      OnClick = Untenrechts1Click
    end
    object System1: TMenuItem
      Caption = '&SystemInfo...'
      OnClick = System1Click
    end
    object Farbe1: TMenuItem
      Caption = '&Farbe'
      OnClick = Farbe1Click
    end
    object Reset1: TMenuItem
      Caption = '&Z'#228'hler auf 0'
      OnClick = Reset1Click
    end
    object Info1: TMenuItem
      Caption = '&Quelt-Info'
      OnClick = Info1Click
    end
    object Ende1: TMenuItem
      Caption = '&Ende'
      OnClick = Ende1Click
    end
  end
end
