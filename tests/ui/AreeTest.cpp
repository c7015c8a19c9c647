#include "../TestUtil.h"
#include "analyses/SalvaAree.h"
#include "Mouse.h"
#include "ui/Aree_di_Collisione.h"
#include "ui/Aree_di_Energia_Totale.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QDir>
#include <QTest>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

struct Messaggi : Interazione {
    std::vector<std::string> testi;
    void messaggio(const std::string& text) override { testi.push_back(text); }
};

/// A session after a run: a 3 x 3 cell grid of 5 m at scale 2 with one collision, drawn.
void sessioneDisegnata(Sessione& s, const std::string& cartella)
{
    s.Dataset.CartellaDataset = cartella;
    s.Dataset.EstensioneX = 15;
    s.Dataset.EstensioneY = 15;
    Griglia& g = s.Risultati.Griglia;
    g.azzera(g.LatoArea, 2, 2);
    g.GrigliaNumero[g.indice(1, 1, 0)] = 1;
    g.GrigliaEnergia[g.indice(1, 1, 0)] = 500;
    DisegnaAreeEnergia(s);
    DisegnaAreeCollisioni(s);
}

} // namespace

TEST(AreeWindows, LayoutCaptionsAndMenus)
{
    TAreeDiCollisione c(nullptr);
    TAreeDiEnergiaTotale e(nullptr);
    EXPECT_EQ(c.windowTitle(), "Aree di collisione");
    EXPECT_EQ(e.windowTitle(), "Aree di energia");
    EXPECT_EQ(c.size(), QSize(980, 587));
    EXPECT_EQ(e.size(), QSize(980, 590));
    for (QWidget* w : {static_cast<QWidget*>(&c), static_cast<QWidget*>(&e)}) {
        for (const char* nome : {"Sinistra_PAN", "Destra_PAN", "DisegnoCollisioni_VeicoloVeicolo_SCR",
                                 "DisegnoCollisioni_Totale_SCR", "DisegnoCollisioni_VeicoloOstacolo_SCR", "ScrollBox4",
                                 "DisegnoCollisioni_VeicoloVeicolo_IMG", "LegendaCollisioni_Totale_IMG"})
            EXPECT_NE(w->findChild<QWidget*>(nome), nullptr) << nome;
        for (const char* nome : {"Splitter1", "Splitter2", "Splitter3"}) {
            auto* s = w->findChild<QSplitter*>(nome);
            ASSERT_NE(s, nullptr) << nome;
            EXPECT_EQ(s->handleWidth(), 10);
        }
        // Each map box holds its map at (0, 0) and its legend in front at (16, 16).
        auto* legenda = w->findChild<QLabel*>("LegendaCollisioni_VeicoloOstacolo_IMG");
        auto* mappa = w->findChild<QLabel*>("DisegnoCollisioni_VeicoloOstacolo_IMG");
        EXPECT_EQ(legenda->pos(), QPoint(16, 16));
        EXPECT_EQ(mappa->pos(), QPoint(0, 0));
        EXPECT_EQ(legenda->parentWidget(), mappa->parentWidget());
        EXPECT_GT(legenda->parentWidget()->children().indexOf(legenda),
                  legenda->parentWidget()->children().indexOf(mappa));
    }
    auto voci = [](QWidget& w) {
        return QStringList{w.findChild<QAction*>("Salva_Immagini")->text(),
                           w.findChild<QAction*>("Salva_Matrici")->text()};
    };
    EXPECT_EQ(voci(c), (QStringList{"Salva immagini", "Salva tabelle"}));
    EXPECT_EQ(voci(e), (QStringList{"Salva Immagini", "Salva Tabelle"}));
    EXPECT_EQ(c.findChild<QLabel*>("DisegnoCollisioni_Totale_IMG")->contextMenuPolicy(), Qt::CustomContextMenu);

    // Panel widths and box heights once laid out.
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(c.findChild<QWidget*>("Sinistra_PAN")->width(), 482);
    EXPECT_EQ(c.findChild<QWidget*>("Destra_PAN")->width(), 980 - 482 - 10);
    EXPECT_EQ(c.findChild<QWidget*>("DisegnoCollisioni_VeicoloVeicolo_SCR")->height(), 280);
    EXPECT_EQ(c.findChild<QWidget*>("DisegnoCollisioni_VeicoloOstacolo_SCR")->height(), 280);
    EXPECT_EQ(c.findChild<QWidget*>("DisegnoCollisioni_Totale_SCR")->height(), 587 - 280 - 10);
}

TEST(AreeWindows, ShowTheSessionImagesAndDragTheLegend)
{
    Sessione s;
    sessioneDisegnata(s, "/nonexistent");
    TAreeDiEnergiaTotale e(nullptr);
    e.setSessione(&s);
    auto* mappa = e.findChild<QLabel*>("DisegnoCollisioni_Totale_IMG");
    auto* legenda = e.findChild<QLabel*>("LegendaCollisioni_Totale_IMG");
    EXPECT_EQ(mappa->pixmap().toImage().convertToFormat(QImage::Format_RGB32), s.AreeEnergia.Mappe[Totale]);
    EXPECT_EQ(legenda->size(), QSize(260, 230));

    // It opens below the map's title: no title pixel (dark green) at its rows or under them.
    const QPoint inizio = legenda->pos();
    EXPECT_EQ(inizio.x(), 16);
    const QImage totale = s.AreeEnergia.Mappe[Totale];
    for (int y = inizio.y(); y < totale.height(); ++y)
        for (int x = 0; x < totale.width(); ++x)
            ASSERT_NE(totale.pixel(x, y), qRgb(0, 0x51, 0)) << x << "," << y;
    bool titolo = false;
    for (int y = 0; y < inizio.y() && !titolo; ++y)
        for (int x = 0; x < totale.width() && !titolo; ++x) titolo = totale.pixel(x, y) == qRgb(0, 0x51, 0);
    EXPECT_TRUE(titolo) << "the title is drawn above the legend";

    // Without the left button nothing moves.
    muoviMouse(legenda, QPoint(0, 0), Qt::NoButton);
    EXPECT_EQ(legenda->pos(), inizio);
    // Pressing near the top-left corner: the legend jumps so that its centre is under the pointer.
    muoviMouse(legenda, QPoint(2, 3), Qt::LeftButton);
    EXPECT_EQ(legenda->pos(), inizio + QPoint(2 - 130, 3 - 115));
    // From then on it follows the pointer (the pointer stays at the centre).
    muoviMouse(legenda, QPoint(130 + 10, 115 + 5), Qt::LeftButton);
    EXPECT_EQ(legenda->pos(), inizio + QPoint(2 - 130 + 10, 3 - 115 + 5));
    // Only that legend moved.
    EXPECT_EQ(e.findChild<QLabel*>("LegendaCollisioni_VeicoloVeicolo_IMG")->pos(), inizio);

    // A new drawing shows after aggiorna().
    s.Risultati.Griglia.GrigliaEnergia[s.Risultati.Griglia.indice(0, 0, 3)] = 900;
    DisegnaAreeEnergia(s);
    e.aggiorna();
    EXPECT_EQ(mappa->pixmap().toImage().convertToFormat(QImage::Format_RGB32), s.AreeEnergia.Mappe[Totale]);
    // The legend the user moved stays where they put it; the others stay below the title.
    EXPECT_EQ(legenda->pos(), inizio + QPoint(2 - 130 + 10, 3 - 115 + 5));
    EXPECT_EQ(e.findChild<QLabel*>("LegendaCollisioni_VeicoloVeicolo_IMG")->pos(), inizio);
}

TEST(AreeWindows, MenuItemsSaveWithAnEmptyName)
{
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("lp_ui_aree_" + std::to_string(rd()));
    fs::create_directories(dir);
    Messaggi ui;
    {
        Sessione vuota;
        vuota.Ui = &ui;
        vuota.Dataset.CartellaDataset = dir.string();
        TAreeDiCollisione c(nullptr);
        c.setSessione(&vuota);
        c.findChild<QAction*>("Salva_Matrici")->trigger();
        EXPECT_EQ(ui.testi, std::vector<std::string>{NienteDaSalvare});
        EXPECT_FALSE(fs::exists(dir / "Tabelle"));
    }
    Sessione s;
    s.Ui = &ui;
    sessioneDisegnata(s, dir.string());
    TAreeDiCollisione c(nullptr);
    c.setSessione(&s);
    c.findChild<QAction*>("Salva_Matrici")->trigger();
    c.findChild<QAction*>("Salva_Immagini")->trigger();
    EXPECT_TRUE(fs::exists(dir / "Tabelle" / "Aree collisioni Totale 3  L.0.txt"));
    EXPECT_TRUE(fs::exists(dir / "Tabelle" / "Aree collisioni Totale Legenda 3  L.0.png"));
    TAreeDiEnergiaTotale e(nullptr);
    e.setSessione(&s);
    e.findChild<QAction*>("Salva_Matrici")->trigger();
    EXPECT_TRUE(fs::exists(dir / "Tabelle" / "Aree Feriti Totale 3  L.0.txt"));
    EXPECT_EQ(ui.testi.size(), 1u);
    fs::remove_all(dir);
}


// Each save ends with a line in the window: how many files it wrote and in which folder.
TEST(AreeWindows, SavesSayHowManyFilesWentWhere)
{
    CartellaTemporanea scratch;
    const fs::path dir = scratch.path();
    Messaggi ui;
    Sessione s;
    s.Ui = &ui;
    s.Dataset.CartellaDataset = dir.string();
    TAreeDiCollisione collisioni(nullptr);
    TAreeDiEnergiaTotale energia(nullptr);
    collisioni.setSessione(&s);
    energia.setSessione(&s);
    auto* stato = collisioni.findChild<QStatusBar*>("Stato");
    ASSERT_NE(stato, nullptr);
    // Nothing drawn yet: nothing written, nothing claimed.
    collisioni.findChild<QAction*>("Salva_Immagini")->trigger();
    EXPECT_TRUE(stato->currentMessage().isEmpty());

    sessioneDisegnata(s, dir.string());
    const QString cartella = QDir::toNativeSeparators(QString::fromStdString((dir / "Tabelle").string()));
    struct Caso {
        FinestraAree* finestra;
        const char* voce;
        int file;
    };
    const Caso casi[] = {{&collisioni, "Salva_Immagini", 6}, {&collisioni, "Salva_Matrici", 3},
                         {&energia, "Salva_Immagini", 6}, {&energia, "Salva_Matrici", 9}};
    for (const Caso& c : casi) {
        c.finestra->findChild<QAction*>(c.voce)->trigger();
        EXPECT_EQ(c.finestra->findChild<QStatusBar*>("Stato")->currentMessage(),
                  QString("%1 files saved in %2").arg(c.file).arg(cartella))
            << c.finestra->objectName().toStdString() << " " << c.voce;
    }
}
