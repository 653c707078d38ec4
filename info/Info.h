#pragma once
// The info window: the program's picture, its name in large shadowed letters, and its version.
#include "components/Dslabel.h"
#include "platform/vcl/controls/Image.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/forms/BitBtn.h"
#include "platform/vcl/forms/Form.h"

class TInfoFenster : public TForm {
public:
    explicit TInfoFenster(TComponent* owner);

    TPanel* Panel1 = nullptr;
    TImage* ProgramIcon = nullptr;
    TLabel* Version = nullptr;
    TDSLabel* DSLabel1 = nullptr;
    TBitBtn* OKButton = nullptr;

    void OKButtonClick(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
};

// The info window being shown; a live window only while it is shown.
extern TInfoFenster* InfoFenster;
