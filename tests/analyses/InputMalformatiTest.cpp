#include "analyses/Comandi.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreKestrel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One small file per fault, loaded through the same commands as the menus. Every file ends
// in one of three ways: an error naming the file, the line and the field; the
// missing-column message; or a normal load. Whatever happened, the session must stay usable.
namespace {

class InterazioneRegistrata : public Interazione {
public:
    void messaggio(const std::string& text) override { messaggi.push_back(text); }
    std::optional<std::string> chiediFileSalvataggio(const std::string&, const std::string&,
                                                     const std::string&) override
    {
        return std::nullopt;
    }
    std::vector<std::string> messaggi;
};

enum class Esito { Errore, ColonneMancanti, Caricato };

struct Caso {
    const char* file;
    Esito esito;
    /// Errore: texts the message must contain besides the file name (the line, the column).
    /// Caricato: "instants observations" of the loaded dataset.
    std::vector<std::string> attesi;
};

std::string malformato(const std::string& name) { return std::string(LP_TEST_DATA) + "/malformed/" + name; }

bool kestrel(const std::string& file) { return file.rfind("k_", 0) == 0; }

void carica(Sessione& s, const std::string& file)
{
    if (kestrel(file))
        caricaTraiettorieKestrel(s, malformato(file));
    else if (file.rfind("t_", 0) == 0)
        caricaTraiettorieTrj(s, malformato(file));
    else
        caricaTraiettorieSsam(s, malformato(file));
}

const Caso kCasi[] = {
    // KESTREL
    {"k_vuoto.txt", Esito::ColonneMancanti, {}},
    {"k_solo_titolo.txt", Esito::ColonneMancanti, {}},
    {"k_senza_identificativo.txt", Esito::ColonneMancanti, {}},
    {"k_binario.txt", Esito::ColonneMancanti, {}},
    {"k_senza_istante.txt", Esito::Errore, {"line 2", "'istante' is missing"}},
    {"k_testo_in_numero.txt", Esito::Errore, {"line 5", "column 'Velocit\xC3\xA0'", "'veloce' is not a valid number"}},
    {"k_decimali_in_intero.txt", Esito::Errore, {"line 4", "column 'Corsia'", "'2,5' is not a valid integer"}},
    {"k_nan.txt", Esito::Errore, {"line 4", "column 'Velocit\xC3\xA0'", "'NaN'"}},
    {"k_inf.txt", Esito::Errore, {"line 4", "column 'Vehicle_Width'", "'INF'"}},
    {"k_numero_fuori_intervallo.txt", Esito::Errore, {"line 4", "column 'Vehicle_Height'", "'1e999'"}},
    {"k_intero_fuori_intervallo.txt", Esito::Errore, {"line 4", "column 'identificativo'", "'3000000000'"}},
    {"k_punto_decimale.txt", Esito::Errore, {"line 5", "column 'Velocit\xC3\xA0'", "'12.5'"}},
    {"k_riga_corta.txt", Esito::Errore, {"line 5", "column 'Vehicle_Corner_TopLeft_X'", "the row has 4 fields"}},
    {"k_virgolette_aperte.txt", Esito::Errore, {"line 4", "column 'Corsia'"}},
    {"k_binario_righe.txt", Esito::Errore, {"line 4", "column 'istante'"}},
    {"k_utf16le.txt", Esito::Errore, {"line 1", "the file is UTF-16 text; save it as plain (ANSI or UTF-8) text"}},
    {"k_utf16be_senza_bom.txt", Esito::Errore, {"line 1", "the file is UTF-16 text"}},
    {"k_salto_miliardo.txt", Esito::Errore, {"line 6", "column 'istante'", "1000000000"}},
    {"k_riga_lunga.txt", Esito::Caricato, {"2 2"}},
    {"k_bom.txt", Esito::Caricato, {"2 4"}},
    {"k_bom_intestazione.txt", Esito::Caricato, {"2 4"}},
    {"k_fine_riga_lf.txt", Esito::Caricato, {"2 4"}},
    {"k_fine_riga_crlf.txt", Esito::Caricato, {"2 4"}},
    {"k_fine_riga_cr.txt", Esito::Caricato, {"2 4"}},
    // Step 2 from the only time: a placeholder at 0, every row at 2.
    {"k_tutte_stesso_istante.txt", Esito::Caricato, {"2 4"}},
    // Earlier times join the current instant.
    {"k_tempi_indietro.txt", Esito::Caricato, {"3 5"}},
    {"k_identificativi_doppi.txt", Esito::Caricato, {"2 3"}},
    {"k_sagoma_nulla.txt", Esito::Caricato, {"2 2"}},
    // SSAM
    {"s_vuoto.csv", Esito::Errore, {"line 16", "this one has 0 lines"}},
    {"s_intestazione_corta.csv", Esito::Errore, {"line 16", "this one has 10 lines"}},
    {"s_senza_riga_tempo.csv", Esito::Errore, {"line 16", "must be a time line"}},
    {"s_testo_in_numero.csv", Esito::Errore, {"line 17", "column 'frontX'", "'davanti'"}},
    {"s_decimali_in_intero.csv", Esito::Errore, {"line 17", "column 'id'", "'1.5' is not a valid integer"}},
    {"s_nan.csv", Esito::Errore, {"line 17", "column 'speed'", "'NaN'"}},
    // "0,5" as a time is two fields, so a vehicle line that is too short.
    {"s_virgola_decimale.csv", Esito::Errore, {"line 18", "needs 12 fields, this one has 2"}},
    {"s_riga_corta.csv", Esito::Errore, {"line 17", "needs 12 fields, this one has 8"}},
    {"s_utf16.csv", Esito::Errore, {"line 1", "the file is UTF-16 text"}},
    {"s_salto_miliardo.csv", Esito::Errore, {"line 20", "column 'time'", "1000000000"}},
    {"s_virgole_finali.csv", Esito::Caricato, {"2 2"}},
    {"s_bom.csv", Esito::Caricato, {"2 3"}},
    {"s_fine_riga_crlf.csv", Esito::Caricato, {"2 3"}},
    {"s_fine_riga_cr.csv", Esito::Caricato, {"2 3"}},
    // SSAM binary: the byte offset and the record instead of the line and the field.
    {"t_vuoto.trj", Esito::Errore, {", byte 0, FORMAT record: missing"}},
    {"t_senza_format.trj", Esito::Errore, {", byte 0, FORMAT record: missing"}},
    {"t_senza_dimensions.trj", Esito::Errore, {", byte 6, DIMENSIONS record: missing"}},
    {"t_ordine_sconosciuto.trj", Esito::Errore, {", byte 0, FORMAT record: unknown byte order 88"}},
    {"t_scala_zero.trj", Esito::Errore, {", byte 6, DIMENSIONS record: the scale must be a number greater than 0, not 0"}},
    {"t_scala_negativa.trj", Esito::Errore, {", byte 7, DIMENSIONS record", "not -2"}},
    {"t_unita_sconosciute.trj", Esito::Errore, {", byte 6, DIMENSIONS record: unknown units 2"}},
    {"t_tipo_sconosciuto.trj", Esito::Errore, {", byte 75: unknown record type 9"}},
    {"t_format_ripetuto.trj", Esito::Errore, {", byte 75, FORMAT record: misplaced"}},
    {"t_dimensions_ripetuto.trj", Esito::Errore, {", byte 75, DIMENSIONS record: misplaced"}},
    {"t_troncato_format.trj", Esito::Errore, {", byte 0, FORMAT record: cut by the end of the file"}},
    {"t_troncato_dimensions.trj", Esito::Errore, {", byte 6, DIMENSIONS record: cut by the end of the file"}},
    {"t_troncato_tempo.trj", Esito::Errore, {", byte 28, TIMESTEP record: cut by the end of the file"}},
    {"t_troncato_veicolo.trj", Esito::Errore, {", byte 34, VEHICLE record: cut by the end of the file (49 more bytes needed, 45 left)"}},
    {"t_veicolo_senza_tempo.trj", Esito::Errore, {", byte 28, VEHICLE record: a VEHICLE record before any TIMESTEP"}},
    {"t_senza_tempo.trj", Esito::Errore, {", byte 28: the file has no TIMESTEP record"}},
    {"t_nan.trj", Esito::Errore, {", byte 33, VEHICLE record: the speed is not a finite number"}},
    {"t_salto_miliardo.trj", Esito::Errore, {", byte 122, TIMESTEP record", "1000000000"}},
    // Records far outside the declared area are kept.
    {"t_fuori_area.trj", Esito::Caricato, {"2 2"}},
    // One time: it is also the step, and its only instant gets a placeholder.
    {"t_solo_tempo.trj", Esito::Caricato, {"1 1"}},
};

} // namespace

TEST(InputMalformati, EachFileEndsInAClearOutcomeAndTheSessionStaysUsable)
{
    for (const Caso& c : kCasi) {
        SCOPED_TRACE(c.file);
        InterazioneRegistrata ui;
        Sessione s;
        s.Ui = &ui;
        s.Formato = NumberFormat::Format{'.'};
        // A dataset is loaded before each faulty file.
        caricaTraiettorieKestrel(s, std::string(LP_TEST_DATA) + "/kestrel_istanti.txt");
        ASSERT_FALSE(s.Dataset.Istanti.empty());

        std::string errore;
        try {
            carica(s, c.file);
        } catch (const std::runtime_error& e) {
            errore = e.what();
        }
        const std::string istanti = std::to_string(s.Dataset.Istanti.size()) + " " +
                                    std::to_string(s.Dataset.osservazioni());
        switch (c.esito) {
        case Esito::Errore:
            ASSERT_FALSE(errore.empty()) << "loaded: " << istanti;
            EXPECT_EQ(errore.rfind(malformato(c.file), 0), 0u) << errore;
            for (const std::string& atteso : c.attesi) EXPECT_NE(errore.find(atteso), std::string::npos) << errore;
            EXPECT_TRUE(s.Dataset.Istanti.empty()) << "a failed load leaves no dataset";
            break;
        case Esito::ColonneMancanti:
            EXPECT_EQ(errore, "");
            ASSERT_EQ(ui.messaggi.size(), 1u);
            EXPECT_EQ(ui.messaggi[0], MessaggioColonneMancanti);
            EXPECT_TRUE(s.Dataset.Istanti.empty());
            break;
        case Esito::Caricato:
            EXPECT_EQ(errore, "");
            EXPECT_EQ(istanti, c.attesi.at(0));
            break;
        }

        // The next load works whatever the previous one did.
        caricaTraiettorieKestrel(s, std::string(LP_TEST_DATA) + "/kestrel_istanti.txt");
        EXPECT_FALSE(s.Dataset.Istanti.empty());
        EXPECT_EQ(s.Formato.decimal, ',');
    }
}

TEST(InputMalformati, EveryLineEndAndAByteOrderMarkGiveTheSameDataset)
{
    auto righe = [](const std::string& file) {
        InterazioneRegistrata ui;
        Sessione s;
        s.Ui = &ui;
        carica(s, file);
        std::string testo;
        for (const auto& lista : s.Dataset.Istanti)
            for (const auto& voce : lista.Voci)
                testo += voce.Chiave + " " + NumberFormat::formatGeneral(voce.V.Istante, s.Formato) + " " +
                         NumberFormat::formatGeneral(voce.V.Spigoli[TopRight].X, s.Formato) + ";";
        return testo;
    };
    const std::string kestrelLf = righe("k_fine_riga_lf.txt");
    EXPECT_FALSE(kestrelLf.empty());
    for (const char* f : {"k_fine_riga_crlf.txt", "k_fine_riga_cr.txt", "k_bom.txt", "k_bom_intestazione.txt"}) EXPECT_EQ(righe(f), kestrelLf) << f;
    const std::string ssamLf = righe("s_bom.csv");
    for (const char* f : {"s_fine_riga_crlf.csv", "s_fine_riga_cr.csv"}) EXPECT_EQ(righe(f), ssamLf) << f;
}
