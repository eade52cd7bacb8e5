#include "Unit1.h"
#include "displaycheck.h"
#include "tapplication.h"

int main()
{
    ExitQuietlyWithoutDisplay();
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
