#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Windows need a platform; none needs a screen. The information window opens and
    // closes at once instead of blocking for two seconds.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANTERN_PILOT_NO_SPLASH", "1");
    // The windows remember files and folders in the settings: never in the user's own.
    QTemporaryDir impostazioni;
    qputenv("XDG_CONFIG_HOME", impostazioni.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, impostazioni.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, impostazioni.path());
    qunsetenv("LANTERN_PILOT_START_DIR");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Lantern Pilot tests");
    QApplication::setApplicationName("test_ui");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
