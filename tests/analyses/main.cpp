#include <QGuiApplication>

#include <gtest/gtest.h>

// The saved charts draw text, which needs fonts and therefore a GUI application.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
