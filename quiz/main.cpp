#include "Unit1.h"
#include "tapplication.h"

int main(int /*argc*/, char *argv[])
{
    TApplication application(argv[0]);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
