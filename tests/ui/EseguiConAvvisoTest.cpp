#include "DialoghiFinti.h"
#include "ui/EseguiConAvviso.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <stdexcept>

TEST(EseguiConAvviso, AnErrorIsShownAfterTheWindowCaughtUpAndTheResultSaysSo)
{
    struct Caso {
        const char* nome;
        std::function<void()> comando;
        bool riuscito;
        QString testo;
    };
    const Caso casi[] = {
        {"success", [] {}, true, {}},
        {"runtime_error", [] { throw std::runtime_error("file.txt, line 3: 'x' is not a number"); }, false,
         "file.txt, line 3: 'x' is not a number"},
        {"other std::exception", [] { throw std::bad_alloc(); }, false, "std::bad_alloc"},
    };
    QWidget genitore;
    for (const Caso& c : casi) {
        DialoghiFinti finti;
        std::vector<std::string> ordine;
        auto poi = [&] { ordine.push_back(finti.messaggi.empty() ? "poi" : "poi after the box"); };
        const bool riuscito =
            eseguiConAvviso(finti, {&genitore, "Titolo", QMessageBox::Information}, c.comando, poi);
        EXPECT_EQ(riuscito, c.riuscito) << c.nome;
        // The follow-up runs in both cases, before the box.
        EXPECT_EQ(ordine, std::vector<std::string>{"poi"}) << c.nome;
        if (c.riuscito) {
            EXPECT_TRUE(finti.messaggi.empty()) << c.nome;
        } else {
            ASSERT_EQ(finti.messaggi.size(), 1u) << c.nome;
            EXPECT_EQ(finti.messaggi[0].icona, QMessageBox::Information);
            EXPECT_EQ(finti.messaggi[0].titolo, "Titolo");
            EXPECT_EQ(finti.messaggi[0].testo, c.testo) << c.nome;
        }
    }

    // A warning is the default; no follow-up is needed.
    DialoghiFinti finti;
    EXPECT_FALSE(eseguiConAvviso(finti, {nullptr, "T"}, [] { throw std::logic_error("rotto"); }));
    ASSERT_EQ(finti.messaggi.size(), 1u);
    EXPECT_EQ(finti.messaggi[0].icona, QMessageBox::Warning);
    EXPECT_TRUE(finti.dialoghi.empty());
}
