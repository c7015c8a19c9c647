#include "TestSupport.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreKestrel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Identifiers of an instant, "-1" for a placeholder.
std::string chiavi(const ListaIstante& lista)
{
    std::string s;
    for (const auto& v : lista.Voci) {
        if (!s.empty()) s += ' ';
        s += v.Chiave;
    }
    return s;
}

std::string messaggioErrore(const std::string& path)
{
    return messaggioParseError([&] { leggiKestrel(path); });
}

} // namespace

TEST(LettoreKestrel, BucketsLeadingMissingAndBackwardRows)
{
    const DatasetLetto r = leggiKestrel(fixture("kestrel_istanti.txt"));
    EXPECT_EQ(r.Formato, NumberFormat::Comma);
    ASSERT_TRUE(r.Completo);
    EXPECT_FALSE(r.Messaggio) << *r.Messaggio;
    EXPECT_DOUBLE_EQ(r.PassoTemporale, 0.5);
    const auto& ist = r.Dataset.Istanti;
    ASSERT_EQ(ist.size(), 7u);
    // Two leading placeholders (0 and 0,5), rows of 1 and 1,5, two placeholders for 2 and 2,5,
    // then 3 with the row of 2,5 that went backwards.
    const char* attese[] = {"-1", "-1", "7 8", "7", "-1", "-1", "7 8"};
    for (size_t i = 0; i < ist.size(); ++i) EXPECT_EQ(chiavi(ist[i]), attese[i]) << "instant " << i;
    const double tempi[] = {0, 0.5, 1, 1.5, 2, 2.5, 3};
    for (size_t i = 0; i < ist.size(); ++i) EXPECT_DOUBLE_EQ(ist[i].veicolo(0).Istante, tempi[i]) << "instant " << i;
    EXPECT_DOUBLE_EQ(ist[6].veicolo(1).Istante, 2.5);
    EXPECT_EQ(r.Dataset.osservazioni(), 9);
    EXPECT_EQ(r.Dataset.segnaposto(), 4);

    const Veicolo& segnaposto = ist[4].veicolo(0);
    EXPECT_EQ(segnaposto.Identificativo, -1);
    EXPECT_FLOAT_EQ(segnaposto.Spigoli[TopRight].X, 0.1f);
    EXPECT_EQ(segnaposto.MaxX, 0.0f);

    const Veicolo& v = ist[2].veicolo(0);
    EXPECT_EQ(v.Identificativo, 7);
    EXPECT_DOUBLE_EQ(v.Velocita, 36);
    EXPECT_EQ(v.Modello, "none");
    EXPECT_EQ(v.Guidatore, "none");
    EXPECT_DOUBLE_EQ(v.Peso, 4 * 2 * 1.5 * 100);  // no Peso column: default light mass
    EXPECT_EQ(v.MinX, 10.0f);
    EXPECT_EQ(v.MaxY, 12.0f);
    // Largest corner X 24 and Y 12, plus 10 and 20.
    EXPECT_DOUBLE_EQ(r.Dataset.EstensioneX, 34);
    EXPECT_DOUBLE_EQ(r.Dataset.EstensioneY, 32);
}

TEST(LettoreKestrel, SameDatasetWithEveryLineEnd)
{
    const std::string lf = leggiFile(fixture("kestrel_istanti.txt"));
    CartellaTemporanea dir;
    for (const std::string fine : {"\n", "\r\n", "\r"}) {
        std::string testo;
        for (char c : lf) testo += c == '\n' ? fine : std::string(1, c);
        const DatasetLetto r = leggiKestrel(dir.scrivi("t.txt", testo));
        EXPECT_EQ(r.Dataset.Istanti.size(), 7u) << "line end " << int(fine.back());
        EXPECT_EQ(r.Dataset.osservazioni(), 9) << "line end " << int(fine.back());
        EXPECT_DOUBLE_EQ(r.Dataset.EstensioneX, 34);
    }
}

TEST(LettoreKestrel, ColumnsByNameWithDefaultsAndNormalisedRotation)
{
    const DatasetLetto r = leggiKestrel(fixture("kestrel_colonne.txt"));
    ASSERT_EQ(r.Dataset.Istanti.size(), 1u);  // every row at time 0: one instant, step 0
    EXPECT_DOUBLE_EQ(r.PassoTemporale, 0);
    const ListaIstante& l = r.Dataset.Istanti[0];
    ASSERT_EQ(l.count(), 3);
    EXPECT_EQ(chiavi(l), "012 12 3");  // keys as written
    EXPECT_EQ(l.indexOf("12"), 1);

    struct Case {
        int32_t corsia;
        double peso, angolo, velocita;
        const char* modello;
        bool inSorpasso, gnss, incidentato;
        const char* distanza;
    };
    const Case cases[] = {
        {5, 7 * 2.5 * 4 * 360, 10, 0, "auto", true, false, false, ""},        // 7 m long: heavy vehicle
        {6, 6.99 * 2.5 * 1.5 * 100, 350, 0, "tir, \"lungo\"", false, true, true, "3,5"},
        {7, 1850, 440, 0, "suv", false, true, true, ""},                       // 800 loses 360 once only
    };
    for (int k = 0; k < 3; ++k) {
        const Veicolo& v = l.veicolo(k);
        const Case& c = cases[k];
        EXPECT_EQ(v.Corsia, c.corsia) << "row " << k;  // the later of two "Corsia" columns
        EXPECT_DOUBLE_EQ(v.Peso, c.peso) << "row " << k;
        EXPECT_DOUBLE_EQ(v.AngoloRotazione, c.angolo) << "row " << k;
        EXPECT_DOUBLE_EQ(v.Velocita, c.velocita) << "row " << k;  // no "Velocità" column
        EXPECT_EQ(v.Modello, c.modello) << "row " << k;
        EXPECT_EQ(v.Guidatore, "none") << "row " << k;
        EXPECT_EQ(v.In_sorpasso, c.inSorpasso) << "row " << k;
        EXPECT_EQ(v.GNSS, c.gnss) << "row " << k;
        EXPECT_EQ(v.incidentato, c.incidentato) << "row " << k;
        EXPECT_EQ(v.distanza_fra_veicoli, c.distanza) << "row " << k;
    }
    EXPECT_EQ(l.veicolo(0).Identificativo, 12);
    EXPECT_FALSE(r.Messaggio);
    EXPECT_DOUBLE_EQ(r.Dataset.EstensioneX, 10);  // no corner columns: corners at 0
}

TEST(LettoreKestrel, GapMessageNamesTheFirstGap)
{
    const DatasetLetto r = leggiKestrel(fixture("kestrel_intervallo.txt"));
    ASSERT_TRUE(r.Messaggio);
    EXPECT_EQ(*r.Messaggio, "ATTENZIONE.\r\nProblema tra gli intervalli: 1,2...0,5");
    EXPECT_EQ(r.Dataset.Istanti.size(), 3u);  // the dataset stays loaded
}

TEST(LettoreKestrel, MissingIdentificativoGivesTheMissingColumnsMessage)
{
    const DatasetLetto r = leggiKestrel(fixture("kestrel_senza_identificativo.txt"));
    EXPECT_FALSE(r.Completo);
    EXPECT_TRUE(r.Dataset.Istanti.empty());
    ASSERT_TRUE(r.Messaggio);
    EXPECT_EQ(*r.Messaggio,
              "Manca una delle colonne necessarie:\r\nidentificativo,Velocita\r\nVehicle_Corner_TopLeft_X,"
              "Vehicle_Corner_TopLeft_Y\r\nVehicle_Width\tVehicle_Height,Vehicle_RotationAn\r\n"
              "Vehicle_Corner_TopRight_X,Vehicle_Corner_TopRight_Y,Vehicle_Corner_BottomRight_X,"
              "Vehicle_Corner_BottomRight_Y,Vehicle_Corner_BottomLeft_X,Vehicle_Corner_BottomLeft_Y\"");
}

TEST(LettoreKestrel, ErrorsNameFileLineColumnAndText)
{
    const std::string conversione = messaggioErrore(fixture("kestrel_errore_conversione.txt"));
    EXPECT_NE(conversione.find("kestrel_errore_conversione.txt, line 5, column 'Velocità'"), std::string::npos)
        << conversione;
    EXPECT_NE(conversione.find("'12.5'"), std::string::npos) << conversione;

    const std::string istante = messaggioErrore(fixture("kestrel_senza_istante.txt"));
    EXPECT_NE(istante.find("'istante'"), std::string::npos) << istante;

    CartellaTemporanea dir;
    const std::string h = "t\nistante\tidentificativo\tCorsia\tincidentato\n[s]\t[]\t[]\t[]\n";
    struct Case {
        const char* rows;
        const char* expected;
    };
    const Case cases[] = {
        {"0\t1\t2,5\tFalse\n", "line 4, column 'Corsia': '2,5' is not a valid integer"},
        {"0\t1\t2\tforse\n", "line 4, column 'incidentato': 'forse'"},
        {"0\t1\t2\tFalse\n\n0\tx\t2\tFalse\n", "line 6, column 'identificativo': 'x' is not a valid integer"},
        {"0\t1\t2\n", "line 4, column 'incidentato': the row has 3 fields"},
        {"NaN\t1\t2\tFalse\n", "line 4, column 'istante': 'NaN' is not a valid number"},
        {"0\t1\t2\tFalse\n0,5\t1\t2\tFalse\n1000000\t1\t2\tFalse\n", "line 6, column 'istante'"},
        {"1000000\t1\t2\tFalse\n1000000,5\t1\t2\tFalse\n", "line 4, column 'istante'"},
        {"", "no data rows"},
    };
    for (const Case& c : cases) {
        const std::string m = messaggioErrore(dir.scrivi("e.txt", h + c.rows));
        EXPECT_NE(m.find(c.expected), std::string::npos) << c.rows << " -> " << m;
    }
}

TEST(LettoreKestrel, UnreadableFileIsAnError)
{
    EXPECT_THROW(leggiKestrel(fixture("non_esiste.txt")), IoError);
}

TEST(LettoreKestrel, StepAndFirstTimeComeFromTheIstanteColumn)
{
    CartellaTemporanea dir;
    // "istante" is not the first column here; blank lines between rows are skipped.
    const std::string h = "t\nidentificativo\tistante\n[]\t[s]\n";
    struct Case {
        const char* rows;
        double passo;
        const char* chiavi;  // keys per instant, '|' between instants
    };
    const Case cases[] = {
        // All rows at one time t0 > 0: the step is t0, a placeholder at 0 and the rows at t0.
        {"1\t2\n2\t2\n", 2, "-1|1 2"},
        // First time 2 with step 0,5: four leading placeholders, the rows go to instant 4.
        {"1\t2\n\n1\t2,5\n", 0.5, "-1|-1|-1|-1|1|1"},
        // All rows at time 0: one instant, step 0.
        {"1\t0\n2\t0\n", 0, "1 2"},
    };
    for (const Case& c : cases) {
        const DatasetLetto r = leggiKestrel(dir.scrivi("t.txt", h + c.rows));
        EXPECT_DOUBLE_EQ(r.PassoTemporale, c.passo) << c.rows;
        std::string s;
        for (const auto& lista : r.Dataset.Istanti) {
            if (!s.empty()) s += '|';
            s += chiavi(lista);
        }
        EXPECT_EQ(s, c.chiavi) << c.rows;
    }
}

// Every row of a usual file is read in one pass over its text; rows with any other spelling
// must come out exactly as the field-by-field conversions give them.
TEST(LettoreKestrel, UnusualSpellingsReadAsTheirConversionsGive)
{
    struct Case {
        const char* velocita;
        const char* corsia;
        const char* incidentato;
        const char* modello;
    };
    const Case cases[] = {
        {"12,5", "3", "False", "auto"},                // the usual row
        {" 12,5 ", "+3", "TRUE", "suv"},               // blanks around, a plus sign, capitals
        {"1,25e1", "-0", "1", "\"tir\tlungo\""},       // exponent, minus zero, a number, a quoted tab
        {"12345678901234567", "007", "false", ""},     // more digits than the short form takes
        {"-0,000000000000001", "2147483647", "0", "x"},  // 15 digits, the largest integer
        {"12,", "-2147483648", "True", "camion"},      // nothing after the separator, the smallest
    };
    std::string testo = "t\nistante\tidentificativo\tVelocit\xC3\xA0\tCorsia\tincidentato\tModello\n[s]\t[]\t[]\t[]\t[]\t[]\n";
    for (size_t k = 0; k < std::size(cases); ++k)
        testo += "0\t" + std::to_string(k + 1) + "\t" + cases[k].velocita + "\t" + cases[k].corsia + "\t" +
                 cases[k].incidentato + "\t" + cases[k].modello + "\n";
    CartellaTemporanea dir;
    const DatasetLetto r = leggiKestrel(dir.scrivi("grafie.txt", testo));
    ASSERT_EQ(r.Dataset.Istanti.size(), 1u);
    const ListaIstante& l = r.Dataset.Istanti[0];
    ASSERT_EQ(l.count(), int(std::size(cases)));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Veicolo& v = l.veicolo(int(k));
        const double velocita = NumberFormat::parseDouble(c.velocita, NumberFormat::Comma);
        EXPECT_EQ(std::memcmp(&v.Velocita, &velocita, sizeof velocita), 0) << c.velocita;
        EXPECT_EQ(v.Corsia, NumberFormat::parseInt32(c.corsia)) << c.corsia;
        EXPECT_EQ(v.incidentato, NumberFormat::parseFlag(c.incidentato, NumberFormat::Comma)) << c.incidentato;
        EXPECT_EQ(v.Identificativo, int32_t(k + 1));
        EXPECT_EQ(l.chiave(int(k)), std::to_string(k + 1));
    }
    EXPECT_EQ(l.veicolo(2).Modello, "tir\tlungo");
    EXPECT_EQ(l.veicolo(3).Modello, "");

    // Two faulty fields: the one the field-by-field filling meets first is named, whatever
    // their order in the row (Corsia is filled before the speed).
    const std::string h = "t\nistante\tidentificativo\tVelocit\xC3\xA0\tCorsia\n[s]\t[]\t[]\t[]\n";
    const std::string m = messaggioErrore(dir.scrivi("due.txt", h + "0\t1\t12,5\t3\n0\t2\tveloce\t3,5\n"));
    EXPECT_NE(m.find("line 5, column 'Corsia': '3,5' is not a valid integer"), std::string::npos) << m;
}

// The simulator's own column order is read by code laid out for it; the same rows with the
// columns in another order take the general way. Both must give the same records.
TEST(LettoreKestrel, SimulatorLayoutReadsAsAnyOtherOrder)
{
    const std::vector<std::string> nomi{
        "istante", "identificativo", "Percorso", "Veicolo", "Tipo_di_flotta", "Modello", "Guidatore",
        "Aggressivit\xC3\xA0", "Arco_Nodo_Iniziale", "Arco_Nodo_Finale", "Corsia", "Percorso_Nodo_Iniziale",
        "Percorso_Nodo_Finale", "Nodo_attuale", "In_sorpasso", "Numero_di_sorpassi", "incidentato", "Accelerazione",
        "Velocit\xC3\xA0", "Spazio_percorso", "Spazio_precedente", "Spazio_in_DT", "Fattore_di_aderenza",
        "distanza_fra_veicoli", "distanza_di_sicurezza", "distanza_di_sorpasso", "distanza_di_inserimento",
        "Accelerazione_Max", "Decelerazione_Max", "Velocit\xC3\xA0_Max", "Lunghezza", "Larghezza", "Altezza", "Peso",
        "Emissioni", "Consumo_base", "Tempo_da_fermo", "GNSS", "GNSS_X", "GNSS_Y", "GNSS_Accuratezza",
        "GNSS_Errore_Distanza", "GNSS_Errore_Angolo", "Vehicle_Corner_TopLeft_X", "Vehicle_Corner_TopLeft_Y",
        "Vehicle_Width", "Vehicle_Height", "Vehicle_RotationAngle", "Vehicle_Corner_TopRight_X",
        "Vehicle_Corner_TopRight_Y", "Vehicle_Corner_BottomRight_X", "Vehicle_Corner_BottomRight_Y",
        "Vehicle_Corner_BottomLeft_X", "Vehicle_Corner_BottomLeft_Y"};
    // Per row, field k: a spelling chosen by (row + k) among these, fitting the column's kind.
    const std::vector<std::string> numeri{"0", "12,5", " 3 ", "+7", "1,5e1", "-0,25", "123456789012345678", "8,"};
    const std::vector<std::string> interi{"0", "12", "+3", " 4", "-5", "007"};
    const std::vector<std::string> flag{"False", "True", "1", "0", "TRUE", "false"};
    const std::vector<std::string> testi{"auto", "", "\"a\tb\"", "x y"};
    auto tipo = [&](const std::string& nome) {
        if (nome == "istante") return 'n';
        if (nome == "Modello" || nome == "Guidatore" || nome == "distanza_fra_veicoli") return 't';
        if (nome == "In_sorpasso" || nome == "incidentato" || nome == "GNSS") return 'f';
        for (const char* intero : {"identificativo", "Percorso", "Veicolo", "Tipo_di_flotta", "Arco_Nodo_Iniziale",
                                   "Arco_Nodo_Finale", "Corsia", "Percorso_Nodo_Iniziale", "Percorso_Nodo_Finale",
                                   "Nodo_attuale", "Numero_di_sorpassi"})
            if (nome == intero) return 'i';
        return 'n';
    };
    std::vector<std::vector<std::string>> righe;
    for (size_t r = 0; r < 12; ++r) {
        std::vector<std::string> campi;
        for (size_t k = 0; k < nomi.size(); ++k) {
            const size_t s = r + k;
            switch (tipo(nomi[k])) {
            case 'i': campi.push_back(k == 1 ? std::to_string(r + 1) : interi[s % interi.size()]); break;
            case 'f': campi.push_back(flag[s % flag.size()]); break;
            case 't': campi.push_back(testi[s % testi.size()]); break;
            default: campi.push_back(k == 0 ? (r < 6 ? "0" : "0,5") : numeri[s % numeri.size()]); break;
            }
        }
        righe.push_back(campi);
    }
    auto scrivi = [&](const std::vector<size_t>& ordine) {
        std::string t = "t\n";
        for (size_t p = 0; p < ordine.size(); ++p) t += (p ? "\t" : "") + nomi[ordine[p]];
        t += "\n";
        for (size_t p = 0; p < ordine.size(); ++p) t += p ? "\t[]" : "[]";
        t += "\n";
        for (const auto& campi : righe) {
            for (size_t p = 0; p < ordine.size(); ++p) t += (p ? "\t" : "") + campi[ordine[p]];
            t += "\n";
        }
        return t;
    };
    std::vector<size_t> diritto(nomi.size()), rovescio(nomi.size());
    for (size_t k = 0; k < nomi.size(); ++k) diritto[k] = k, rovescio[k] = nomi.size() - 1 - k;
    CartellaTemporanea dir;
    const DatasetLetto a = leggiKestrel(dir.scrivi("diritto.txt", scrivi(diritto)));
    const DatasetLetto b = leggiKestrel(dir.scrivi("rovescio.txt", scrivi(rovescio)));
    ASSERT_EQ(a.Dataset.Istanti.size(), 2u);
    ASSERT_EQ(b.Dataset.Istanti.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const ListaIstante& la = a.Dataset.Istanti[i];
        const ListaIstante& lb = b.Dataset.Istanti[i];
        ASSERT_EQ(la.count(), 6);
        ASSERT_EQ(lb.count(), 6);
        for (int j = 0; j < 6; ++j) {
            const Veicolo& x = la.veicolo(j);
            const Veicolo& y = lb.veicolo(j);
            EXPECT_EQ(la.chiave(j), lb.chiave(j));
            EXPECT_EQ(x.Identificativo, y.Identificativo);
            EXPECT_EQ(x.Percorso, y.Percorso);
            EXPECT_EQ(x.Corsia, y.Corsia);
            EXPECT_EQ(x.Numero_di_sorpassi, y.Numero_di_sorpassi);
            EXPECT_EQ(x.In_sorpasso, y.In_sorpasso);
            EXPECT_EQ(x.incidentato, y.incidentato);
            EXPECT_EQ(x.GNSS, y.GNSS);
            EXPECT_EQ(x.Modello, y.Modello);
            EXPECT_EQ(x.Guidatore, y.Guidatore);
            EXPECT_EQ(x.distanza_fra_veicoli, y.distanza_fra_veicoli);
            for (double Veicolo::*campo : {&Veicolo::Istante, &Veicolo::Aggressivita, &Veicolo::Velocita,
                                           &Veicolo::Peso, &Veicolo::Lunghezza, &Veicolo::GNSS_Errore_Angolo,
                                           &Veicolo::LunghezzaSagoma, &Veicolo::LarghezzaSagoma,
                                           &Veicolo::AngoloRotazione})
                EXPECT_EQ(std::memcmp(&(x.*campo), &(y.*campo), sizeof(double)), 0) << "row " << j;
            EXPECT_EQ(std::memcmp(x.Spigoli.data(), y.Spigoli.data(), sizeof x.Spigoli), 0) << "row " << j;
        }
    }
}
