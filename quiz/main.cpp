#include "Unit1.h"
#include "tapplication.h"

int main()
{
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
