#include "Unit1.h"
#include "fontwarmup.h"
#include "tapplication.h"

int main()
{
    StartFontWarmup();
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
