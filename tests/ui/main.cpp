#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Windows need a platform; none needs a screen. The information window opens and
    // closes at once instead of blocking for two seconds.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANTERN_PILOT_NO_SPLASH", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
