// One small file per fault for the network, zone and frequency readers. Each file either
// loads or fails with a message naming the file, the line and (where there is one) the
// field; a failure leaves what was loaded before untouched and the next command works.
#include "OccorrenzeFixture.h"

#include "analyses/Comandi.h"
#include "analyses/Frequenze.h"
#include "analyses/Zone.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string malformato(const std::string& nome) { return std::string(LP_TEST_DATA) + "/malformed/" + nome; }

struct Caso {
    const char* file;
    char separatore;
    const char* riga;   // nullptr: the file loads
    const char* campo;  // a fragment naming the field, or ""
};

/// Loads `c.file` with `carica`, in the format of the case; returns the error message, or "" when it loaded.
std::string esito(const Caso& c, const std::function<void(const std::string&, NumberFormat::Format)>& carica)
{
    try {
        carica(malformato(c.file), NumberFormat::Format{c.separatore});
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void verificaEsito(const Caso& c, const std::string& messaggio)
{
    if (!c.riga) {
        EXPECT_EQ(messaggio, "") << c.file;
        return;
    }
    ASSERT_NE(messaggio, "") << c.file << " loaded";
    EXPECT_NE(messaggio.find(std::string("/malformed/") + c.file), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find(std::string("line ") + c.riga), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find(c.campo), std::string::npos) << messaggio;
}

bool stessaRete(const Rete& a, const Rete& b)
{
    if (a.Ostacoli.size() != b.Ostacoli.size() || a.Archi.size() != b.Archi.size()) return false;
    for (size_t k = 0; k < a.Ostacoli.size(); ++k)
        if (a.Ostacoli[k].Tipo != b.Ostacoli[k].Tipo || a.Ostacoli[k].Orientamento != b.Ostacoli[k].Orientamento ||
            a.Ostacoli[k].MaxX != b.Ostacoli[k].MaxX)
            return false;
    for (size_t k = 0; k < a.Archi.size(); ++k)
        if (a.Archi[k].MinY != b.Archi[k].MinY) return false;
    return true;
}

} // namespace

TEST(CorpusMalformato, NetworkFiles)
{
    const Caso casi[] = {
        {"rete_vuoto.txt", ',', nullptr, ""},
        {"rete_solo_titolo.txt", ',', nullptr, ""},
        {"rete_riga_lunga.txt", ',', nullptr, ""},
        {"rete_bom.txt", ',', nullptr, ""},
        {"rete_lf.txt", ',', nullptr, ""},
        {"rete_cr.txt", ',', nullptr, ""},
        {"rete_crlf.txt", ',', nullptr, ""},
        {"rete_riga_corta.txt", ',', "2", "needs 10 fields"},
        {"rete_testo.txt", ',', "3", "field 3 (corner 1 X)': 'due'"},
        {"rete_nan.txt", ',', "2", "field 9 (orientation)': 'NaN'"},
        {"rete_inf.txt", ',', "2", "field 3 (corner 1 X)': 'INF'"},
        {"rete_fuori_intervallo.txt", ',', "2", "'1E39' is out of range"},
        {"rete_punto.txt", ',', "2", "'1.5'"},
        {"rete_virgola.txt", '.', "2", "'1,5'"},
        {"rete_virgolette.txt", ',', "2", "needs 10 fields"},
        {"rete_binario.txt", ',', "3", "NUL byte"},
        {"rete_utf16.txt", ',', "1", "UTF-16"},
    };
    Sessione s;
    s.Formato = NumberFormat::Comma;
    caricaRete(s, std::string(LP_TEST_DATA) + "/rete.txt");
    const Rete prima = s.Rete;
    ASSERT_EQ(prima.Ostacoli.size(), 3u);
    for (const Caso& c : casi) {
        Sessione prova = s;
        verificaEsito(c, esito(c, [&](const std::string& p, NumberFormat::Format f) {
            prova.Formato = f;
            caricaRete(prova, p);
        }));
        if (c.riga) {
            EXPECT_TRUE(stessaRete(prova.Rete, prima)) << c.file << " changed the network";
        }
    }
    // Every line ending reads the same network: one obstacle, one link.
    for (const char* f : {"rete_lf.txt", "rete_cr.txt", "rete_crlf.txt", "rete_bom.txt"}) {
        caricaRete(s, malformato(f));
        ASSERT_EQ(s.Rete.Ostacoli.size(), 1u) << f;
        ASSERT_EQ(s.Rete.Archi.size(), 1u) << f;
        EXPECT_EQ(s.Rete.Ostacoli[0].Orientamento, 90.0) << f;
        EXPECT_EQ(s.Rete.Archi[0].MaxY, 7.0f) << f;
    }
}

TEST(CorpusMalformato, ZoneFiles)
{
    const Caso casi[] = {
        {"zone_bom.zon", ',', nullptr, ""},
        {"zone_lf.zon", ',', nullptr, ""},
        {"zone_cr.zon", ',', nullptr, ""},
        {"zone_crlf.zon", ',', nullptr, ""},
        {"zone_vuoto.zon", ',', "1", "ends before its settings"},
        {"zone_solo_titolo.zon", ',', "2", "ends before its settings"},
        {"zone_riga_corta.zon", ',', "9", "needs 5"},
        {"zone_riga_vuota.zon", ',', "9", "needs 5"},
        {"zone_testo.zon", ',', "8", "column 'y': 'venti'"},
        {"zone_nan.zon", ',', "8", "column 'x': 'NaN'"},
        {"zone_inf.zon", ',', "8", "column 'larghezza': 'INF'"},
        {"zone_fuori_intervallo.zon", ',', "8", "column 'altezza'"},
        {"zone_scala_testo.zon", ',', "4", "'due'"},
        {"zone_lato_zero.zon", ',', "2", "greater than 0"},
        {"zone_punto.zon", ',', "8", "'50.5'"},
        {"zone_virgola.zon", '.', "8", "'50,5'"},
        {"zone_virgolette.zon", ',', "8", "needs 5"},
        {"zone_binario.zon", ',', "1", "NUL byte"},
        {"zone_utf16.zon", ',', "1", "UTF-16"},
    };
    Sessione s;
    s.CampiZone.LatoArea_TXT = "10";
    s.Zone = {Zona{"vecchia", 10, 20, 30, 40}};
    for (const Caso& c : casi) {
        Sessione prova = s;
        verificaEsito(c, esito(c, [&](const std::string& p, NumberFormat::Format f) {
            prova.Formato = f;
            importaZone(prova, p);
        }));
        if (!c.riga) {
            // Scale 2: Incrocio 50, 20, 15, 10 metres is 100, 40, 30, 20 pixels.
            ASSERT_EQ(prova.Zone.size(), 2u) << c.file;
            EXPECT_EQ(prova.Zone[0].Nome, "Incrocio") << c.file;
            EXPECT_EQ(prova.Zone[0].X, 100) << c.file;
            EXPECT_EQ(prova.Zone[0].Altezza, 20) << c.file;
            EXPECT_EQ(prova.CampiZone.scala_TXT, "2") << c.file;
            continue;
        }
        ASSERT_EQ(prova.Zone.size(), 1u) << c.file;
        EXPECT_EQ(prova.Zone[0].X, 10) << c.file;
        EXPECT_EQ(prova.CampiZone.LatoArea_TXT, "10") << c.file;
        // The next command works on the zones that were kept.
        prova.Formato = NumberFormat::Comma;
        EXPECT_NO_THROW(applicaRettificaZone(prova)) << c.file;
        EXPECT_EQ(prova.Zone[0].X, 0) << c.file;
    }
}

TEST(CorpusMalformato, FrequencyTables)
{
    const Caso casi[] = {
        {"freq_vuoto.txt", ',', nullptr, ""},
        {"freq_solo_titolo.txt", ',', nullptr, ""},
        {"freq_bom.txt", ',', nullptr, ""},
        {"freq_lf.txt", ',', nullptr, ""},
        {"freq_cr.txt", ',', nullptr, ""},
        {"freq_crlf.txt", ',', nullptr, ""},
        {"freq_riga_corta.txt", ',', "3", "a value and a count"},
        {"freq_testo.txt", ',', "3", "column '1': 'mille'"},
        {"freq_nan.txt", ',', "2", "'NaN'"},
        {"freq_inf.txt", ',', "2", "'-INF'"},
        {"freq_valore_fuori_intervallo.txt", ',', "2", "'1E999'"},
        {"freq_conteggio_fuori_intervallo.txt", ',', "3", "column '2': '3000000000'"},
        {"freq_conteggio_decimale.txt", ',', "2", "column '2': '1,5'"},
        // Opening always switches to the comma, whatever was in force.
        {"freq_punto.txt", '.', "2", "'2500.5'"},
        {"freq_virgolette.txt", ',', "2", "a value and a count"},
        {"freq_binario.txt", ',', "1", "NUL byte"},
        {"freq_utf16.txt", ',', "1", "UTF-16"},
    };
    InterazioneRegistrata ui;
    StatoFrequenze f;
    apriFrequenze(f, malformato("freq_lf.txt"), ui);
    const StatoFrequenze prima = f;
    for (const Caso& c : casi) {
        StatoFrequenze prova = prima;
        verificaEsito(c, esito(c, [&](const std::string& p, NumberFormat::Format f) {
            prova.Formato = f;
            apriFrequenze(prova, p, ui);
        }));
        if (c.riga) {
            EXPECT_EQ(prova.ValoriFrequenze, prima.ValoriFrequenze) << c.file;
            EXPECT_EQ(prova.ConteggiFrequenze, prima.ConteggiFrequenze) << c.file;
            EXPECT_EQ(prova.Min_TXT, prima.Min_TXT) << c.file;
            EXPECT_EQ(prova.Max_TXT, prima.Max_TXT) << c.file;
        }
        // The next command works: the default thresholds classify what is loaded.
        soglieBaseFrequenze(prova);
        EXPECT_NO_THROW(analizzaFrequenze(prova, 80, 60)) << c.file;
        if (c.riga || std::string(c.file).find("vuoto") != std::string::npos ||
            std::string(c.file).find("titolo") != std::string::npos)
            continue;
        EXPECT_EQ(prova.ValoriFrequenze, (std::vector<double>{1000, 2500, 3000, 600000})) << c.file;
        EXPECT_EQ(prova.Soglie_TAB[0].Frequenza, "6") << c.file;
    }
}

TEST(CorpusMalformato, SimulatorFiles)
{
    struct CasoSimulatore {
        const char* file;
        const char* dove;    // "line N" of the (decompressed) XML, or "byte N" of the file
        const char* motivo;
    };
    const CasoSimulatore casi[] = {
        {"fcd_troncato.xml", "line 10", "truncated"},
        {"fcd_tempi_indietro.xml", "line 9", "is not after the timestep before it"},
        {"fcd_senza_x.xml", "line 5", "a vehicle without its 'x' attribute"},
        {"fcd_senza_y.xml", "line 7", "a vehicle without its 'y' attribute"},
        {"fcd_testo_in_numero.xml", "line 4", "'venti' is not a valid number"},
        {"fcd_gzip_ignoto.xml.gz", "byte 11", "not valid gzip data"},
        {"fcd_gzip_troncato.xml.gz", "byte 106", "the file is truncated"},
        {"fcd_zip.xml", "byte 0", "neither XML nor gzip-compressed XML"},
    };
    const std::string buono = std::string(LP_TEST_DATA) + "/sumo/fcd_piccolo.xml";
    for (const CasoSimulatore& c : casi) {
        Sessione s;
        caricaTraiettorieFcd(s, buono);
        ASSERT_EQ(s.Dataset.osservazioni(), 7);
        std::string messaggio;
        try {
            caricaTraiettorieFcd(s, malformato(c.file));
        } catch (const std::exception& e) {
            messaggio = e.what();
        }
        EXPECT_NE(messaggio.find(malformato(c.file) + ", " + c.dove), std::string::npos) << messaggio;
        EXPECT_NE(messaggio.find(c.motivo), std::string::npos) << messaggio;
        // Nothing of the failed file, nothing of the one before.
        EXPECT_TRUE(s.Dataset.Istanti.empty()) << c.file;
        EXPECT_TRUE(s.Dataset.NomiVeicoli.empty()) << c.file;
        caricaTraiettorieFcd(s, buono);
        EXPECT_EQ(s.Dataset.osservazioni(), 7) << c.file;
    }
    // The dataset kinds: text in a number column, a highD file without its meta files.
    struct CasoDataset {
        const char* file;
        void (*carica)(Sessione&, const std::string&);
        const char* messaggio;
    };
    const CasoDataset dataset[] = {
        {"ngsim_testo_in_numero.csv", caricaTraiettorieNgsim, ", line 5, column 'Local_Y': 'cento' is not a valid number"},
        {"highd_senza_meta/01_tracks.csv", caricaTraiettorieHighD, "01_tracksMeta.csv is missing"},
    };
    for (const CasoDataset& c : dataset) {
        Sessione s;
        caricaTraiettorieFcd(s, buono);
        std::string messaggio;
        try {
            c.carica(s, malformato(c.file));
        } catch (const std::exception& e) {
            messaggio = e.what();
        }
        EXPECT_NE(messaggio.find(malformato(c.file)), std::string::npos) << messaggio;
        EXPECT_NE(messaggio.find(c.messaggio), std::string::npos) << messaggio;
        EXPECT_TRUE(s.Dataset.Istanti.empty()) << c.file;
    }
}
