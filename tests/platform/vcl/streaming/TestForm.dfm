object Form1: TTestForm
  Caption = 'Embedded '#228
  object Gadget1: TGadget
    Width = 50
  end
end
