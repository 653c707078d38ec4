/*
 * Sets the title and creates the form before Run takes over.
 */
#include "app/VantrelProgram.h"

#include "monitor/Form1.h"
#include "platform/vcl/forms/Application.h"

void VantrelProgram() {
    Application->SetTitle("Vantrel");
    Application->CreateForm(Form1);
    Application->Run();
}
