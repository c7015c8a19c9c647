#include "DialoghiFinti.h"
#include "ui/DialoghiQt.h"
#include "ui/MenuGE.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

class MenuGETastiera : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        w = std::make_unique<TMenuGEN>();
        w->setDialoghi(finti);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    DialoghiFinti finti;
    std::unique_ptr<TMenuGEN> w;
};

// A handler that opened a real modal window would wait for a user: close it, so that a test
// fails instead of hanging.
void chiudiFinestreModali()
{
    QTimer::singleShot(0, [] {
        if (QWidget* modale = QApplication::activeModalWidget()) modale->close();
    });
}

} // namespace

TEST_F(MenuGETastiera, ShortcutsRunTheirItemsAndOpenDialogsSayWhatTheyOpen)
{
    struct Caso {
        QKeyCombination tasti;
        const char* voce;
        const char* titoloDialogo;  // nullptr: the item opens no file dialog here
    };
    const Caso casi[] = {
        {Qt::CTRL | Qt::Key_O, "CaricaTraiettorie_KESTREL_MEN", "Open KESTREL trajectories"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_O, "CaricaTraiettorie_SSAM_MEN", "Open SSAM trajectories"},
        {Qt::CTRL | Qt::ALT | Qt::Key_O, "CaricaTraiettorie_TRJ_MEN", "Open SSAM binary trajectories"},
        {Qt::CTRL | Qt::Key_L, "Carica_Ostacoli_MEN", "Open KESTREL network"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F, "CaricaTraiettorie_SUMO_MEN", "Open SUMO FCD trajectories"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_L, "Carica_Rete_SUMO_MEN", "Open SUMO network"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_M, "CaricaTraiettorie_Simulatore_MEN",
         "Open simulator trajectories (SUMO FCD, highD, NGSIM)"},
        {Qt::CTRL | Qt::Key_S, "SalvaRisultati_MEN", "Save results"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "SalvaImmagini_MEN", "Save images"},
        // Without a dataset the analyses refuse to run: no dialog, a message.
        {Qt::CTRL | Qt::Key_R, "Analisi_singola_MEN", nullptr},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_R, "Analisi_multipla_MEN", nullptr},
        {QKeyCombination(Qt::Key_F1), "SignificatoRisultati_MEN", nullptr},
    };
    for (const Caso& c : casi) {
        QAction* azione = w->findChild<QAction*>(c.voce);
        ASSERT_NE(azione, nullptr) << c.voce;
        QSignalSpy attivata(azione, &QAction::triggered);
        finti.dialoghi.clear();
        chiudiFinestreModali();
        // The focus on a field must not swallow the window's shortcuts.
        w->findChild<QLineEdit*>("Angolo_TXT")->setFocus();
        QTest::keyClick(w->findChild<QLineEdit*>("Angolo_TXT"), c.tasti.key(), c.tasti.keyboardModifiers());
        QApplication::processEvents();
        EXPECT_EQ(attivata.count(), 1) << c.voce;
        if (c.titoloDialogo) {
            ASSERT_FALSE(finti.dialoghi.empty()) << c.voce;
            EXPECT_EQ(finti.dialoghi[0].titolo, c.titoloDialogo) << c.voce;
        } else {
            EXPECT_TRUE(finti.dialoghi.empty()) << c.voce;
        }
    }
}

// Two items on one key fire neither (the toolkit calls it ambiguous); two menus or items on one
// mnemonic make Alt+letter stop at the first.
TEST_F(MenuGETastiera, ShortcutsAndMnemonicsAreUnique)
{
    // The window's own items: the menus' (the file dialogs it keeps have actions of their own).
    QList<QAction*> voci;
    for (QMenu* m : w->menuBar()->findChildren<QMenu*>()) voci << m->actions();
    std::map<QString, QString> perTasto;
    for (QAction* a : voci) {
        if (a->shortcut().isEmpty()) continue;
        const QString tasto = a->shortcut().toString();
        EXPECT_TRUE(perTasto.emplace(tasto, a->objectName()).second)
            << tasto.toStdString() << ": " << perTasto[tasto].toStdString() << " and " << a->objectName().toStdString();
    }
    EXPECT_EQ(w->findChild<QAction*>("Esci_MEN")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    auto mnemonico = [](const QString& testo) {
        const qsizetype i = testo.indexOf('&');
        return i >= 0 && i + 1 < testo.size() ? testo[i + 1].toLower() : QChar();
    };
    QList<QList<QAction*>> gruppi{w->menuBar()->actions()};
    for (QAction* m : w->menuBar()->actions()) gruppi << m->menu()->actions();
    for (const QList<QAction*>& gruppo : gruppi) {
        std::map<QChar, QString> perLettera;
        for (QAction* a : gruppo) {
            if (a->isSeparator()) continue;
            const QChar lettera = mnemonico(a->text());
            EXPECT_FALSE(lettera.isNull()) << "no mnemonic: " << a->text().toStdString();
            if (lettera.isNull()) continue;
            EXPECT_TRUE(perLettera.emplace(lettera, a->text()).second)
                << a->text().toStdString() << " and " << perLettera[lettera].toStdString();
        }
    }
}

TEST_F(MenuGETastiera, QuitClosesAtOnceWhenIdleAndAsksFirstWhileACommandRuns)
{
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(finti.domande.isEmpty());

    w->show();
    auto* ferma = w->findChild<QCheckBox*>("FermaAnalisi_CHK");
    // "No": the command goes on and the window stays.
    finti.rispostaConferma = false;
    w->eseguiComando([&] {
        w->findChild<QAction*>("Esci_MEN")->trigger();
        EXPECT_FALSE(ferma->isChecked());
    });
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(finti.domande.size(), 1);
    EXPECT_TRUE(finti.domande[0].contains("running")) << finti.domande[0].toStdString();

    // "Yes": the command is told to stop, and the window closes when it has.
    finti.rispostaConferma = true;
    w->eseguiComando([&] {
        w->findChild<QAction*>("Esci_MEN")->trigger();
        EXPECT_TRUE(ferma->isChecked());
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(finti.domande.size(), 2);
}

TEST_F(MenuGETastiera, SettingsAndTableHeadingsExplainThemselvesWithUnits)
{
    struct Caso {
        const char* campo;
        const char* unita;
    };
    const Caso campi[] = {{"TempoDistrazione_TXT", "[s]"}, {"Angolo_TXT", "[°]"}, {"scala_TXT", "[px/m]"},
                          {"LatoArea_TXT", "[m]"}, {"LimiteEnergiaMinima_TXT", "[J]"}};
    for (const Caso& c : campi) {
        const QString unita = QString::fromUtf8(c.unita);
        EXPECT_TRUE(w->findChild<QLineEdit*>(c.campo)->toolTip().contains(unita)) << c.campo;
        const QLabel* etichetta = w->findChild<QLabel*>(QString(c.campo) + "_LAB");
        ASSERT_NE(etichetta, nullptr) << c.campo;
        EXPECT_TRUE(etichetta->toolTip().contains(unita)) << c.campo;
    }

    // Each heading's tooltip is its glossary row: the heading's own name and its unit.
    const QAbstractItemModel* m = w->findChild<QTableView*>("Tabella_TXT")->model();
    const QStringList glossario = TMenuGEN::testoGlossario().split("\r\n");
    ASSERT_EQ(glossario.size(), m->columnCount() - 1);
    for (int col = 1; col < m->columnCount(); ++col) {
        const QString suggerimento = m->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString();
        const QStringList riga = glossario[col - 1].split('\t');
        ASSERT_EQ(riga.size(), 4);
        EXPECT_TRUE(suggerimento.contains(riga[2]) && suggerimento.endsWith(riga[3])) << "column " << col << ": "
                                                                                       << suggerimento.toStdString();
    }
    EXPECT_TRUE(m->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QString::fromUtf8("[°]")));
}

// A message box is as wide as its text, and a short text under a long title cut the title off.
TEST(DialoghiQtTitoli, MessageBoxesAreWideEnoughForTheirTitle)
{
    const QString titolo = "Open SSAM binary trajectories: the file could not be read";
    const std::function<void()> apri[] = {
        [&] { dialoghiQt().messaggio(nullptr, QMessageBox::Warning, titolo, "Not found."); },
        [&] { dialoghiQt().conferma(nullptr, titolo, "Quit?"); },
    };
    for (const auto& mostra : apri) {
        int larghezza = 0;
        int necessaria = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            larghezza = box->width();
            necessaria = box->fontMetrics().horizontalAdvance(titolo);
            box->close();
        });
        mostra();
        EXPECT_GT(necessaria, 0);
        EXPECT_GE(larghezza, necessaria);
    }
}
