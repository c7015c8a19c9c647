#include "TestSupport.h"

#include "readers/DatasetLetto.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

CartellaTemporanea::CartellaTemporanea()
{
    std::random_device rd;
    mPath = std::filesystem::temp_directory_path() / ("lp_readers_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(mPath);
}

CartellaTemporanea::~CartellaTemporanea()
{
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string CartellaTemporanea::scrivi(const std::string& name, const std::string& content) const
{
    const std::string p = (mPath / name).string();
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

std::string fixture(const std::string& name) { return std::string(LP_TEST_DATA) + "/" + name; }

std::string leggiFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
void aggiungi(std::string& s, double x)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, " %a", x);
    s += buf;
}
} // namespace

std::string impronta(const DatasetLetto& r)
{
    const StatoDataset& d = r.Dataset;
    std::string s;
    aggiungi(s, r.PassoTemporale);
    aggiungi(s, d.EstensioneX);
    aggiungi(s, d.EstensioneY);
    s.append(r.Completo ? " completo\n" : " incompleto\n");
    s.append(r.Messaggio.value_or("(no message)")).append("\n");
    for (size_t i = 0; i < d.Istanti.size(); ++i) {
        for (const Voce& voce : d.Istanti[i].Voci) {
            const Veicolo& v = voce.V;
            s.append(std::to_string(i)).append(" [").append(voce.Chiave).append("|").append(v.Modello);
            s.append("|").append(v.Guidatore).append("|").append(v.distanza_fra_veicoli).append("]");
            for (int32_t n : {v.Identificativo, v.Percorso, v.CodiceVeicolo, v.Tipo_di_flotta, v.Arco_Nodo_Iniziale,
                              v.Arco_Nodo_Finale, v.Corsia, v.Percorso_Nodo_Iniziale, v.Percorso_Nodo_Finale,
                              v.Nodo_attuale, v.Numero_di_sorpassi})
            {
                s += ' ';
                s += std::to_string(n);
            }
            for (bool b : {v.incidentato, v.In_sorpasso, v.GNSS}) s += b ? " T" : " F";
            for (double x : {v.Accelerazione, v.Velocita, v.Spazio_percorso, v.Spazio_precedente,
                             v.Fattore_di_aderenza, v.Spazio_in_DT, v.distanza_di_sicurezza, v.Accelerazione_Max,
                             v.Decelerazione_Max, v.Velocita_Max, v.Lunghezza, v.Peso, v.Emissioni, v.Consumo_base,
                             v.Altezza, v.Aggressivita, v.Tempo_da_fermo, v.Larghezza, v.Istante,
                             v.distanza_di_inserimento, v.distanza_di_sorpasso, v.GNSS_X, v.GNSS_Y,
                             v.GNSS_Accuratezza, v.GNSS_Errore_Distanza, v.GNSS_Errore_Angolo, v.LunghezzaSagoma,
                             v.LarghezzaSagoma, v.AngoloRotazione})
                aggiungi(s, x);
            for (const PuntoF& p : v.Spigoli) {
                aggiungi(s, p.X);
                aggiungi(s, p.Y);
            }
            for (float f : {v.MaxX, v.MaxY, v.MinX, v.MinY}) aggiungi(s, f);
            s += "\n";
        }
    }
    return s;
}
