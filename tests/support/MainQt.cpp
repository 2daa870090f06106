// main() of the test programs that need Qt: an application object on the
// offscreen platform (fonts, windows and dialogs without a screen).
#include "AplicacaoQt.h"
#include "ArgumentosSemTela.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zandoval::ArgumentosSemTela argumentos;
    zandoval::AplicacaoQt<QApplication> app(argumentos.argc, argumentos.argv());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
