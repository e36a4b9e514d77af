// KELVARO Tenvik: the seniority calculator.
#include "MyApplication.h"
#include "Program.h"

int main(int argc, char* argv[])
{
    TMyApplication app(argc, argv);
    return UruchomProgram(app);
}
