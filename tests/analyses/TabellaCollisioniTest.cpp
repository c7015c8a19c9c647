#include "analyses/TabellaCollisioni.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Records what a table's formatting tells the user's side, in order.
class Registro : public Interazione {
public:
    void setRange(long long minimo, long long massimo) override
    {
        chiamate.push_back("range " + std::to_string(minimo) + " " + std::to_string(massimo));
    }
    void setPosition(long long posizione) override { chiamate.push_back("pos " + std::to_string(posizione)); }
    void processEvents() override { chiamate.push_back("eventi"); }
    std::vector<std::string> chiamate;
};

std::vector<RigaCollisione> righeCasuali(size_t n)
{
    std::mt19937_64 rng(n);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    std::vector<RigaCollisione> righe(n);
    for (size_t k = 0; k < n; ++k) {
        RigaCollisione& r = righe[k];
        r.Istante = double(k) * 0.1;
        r.Chiave = std::to_string(k);
        r.Velocita = u(rng);
        r.Peso = u(rng);
        r.Urti[k % 3].Trovato = true;
        r.Urti[k % 3].ChiaveAltro = std::to_string(k + 1);
        r.Urti[k % 3].Energia = u(rng) * 1e-9;
        r.Urti[k % 3].Ec = u(rng);
    }
    return righe;
}

} // namespace

// A long table is split across two threads: every row must still be the one formatRiga gives,
// in its place, and the user's side must see the calls of a row-by-row formatting.
TEST(FormattaTabella, RowsInOrderAndProgressAsRowByRow)
{
    for (size_t n : {size_t(0), size_t(1), size_t(20), size_t(4095), size_t(4096), size_t(10001)}) {
        const std::vector<RigaCollisione> righe = righeCasuali(n);
        Registro ui;
        const std::vector<RigaTabella> tabella = formattaTabella(righe, NumberFormat::Comma, ui);
        ASSERT_EQ(tabella.size(), n);
        for (size_t k = 0; k < n; ++k)
            ASSERT_EQ(tabella[k], formattaRiga(righe[k], NumberFormat::Comma)) << "row " << k << " of " << n;

        std::vector<std::string> attese{"range 0 " + std::to_string(long(n) - 1), "pos 0"};
        for (size_t k = 20; k < n; k += 20) {
            attese.push_back("pos " + std::to_string(k));
            attese.push_back("eventi");
        }
        attese.push_back("pos " + std::to_string(long(n) - 1));
        EXPECT_EQ(ui.chiamate, attese) << n << " rows";
    }
}
