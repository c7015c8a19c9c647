// The "Meaning results" glossary: one row per column of the collision table.
#include "ui/MenuGE.h"

#include "analyses/TabellaCollisioni.h"

namespace {

struct VoceGlossario {
    const char* descrizione;
    const char* unita;
};

// The glossary names the columns with the table's titles; its row for the DX speed has always
// been written "Vel.Dx".
std::string_view siglaGlossario(size_t colonna)
{
    return colonna == 18 ? std::string_view("Vel.Dx") : TitoliTabella[colonna];
}

// The angles in the descriptions are fixed text: they do not follow the Angle field.
// In the order of the table's columns.
const VoceGlossario Glossario[] = {
    {"Istante temporale in cui il veicolo e' stato rilevato", "[s]"},
    {"Numero del veicolo in esame", "[]"},
    {"Velocita' del veicolo in esame", "[km/h]"},
    {"Angolo del veicolo in esame", "[°]"},
    {"Istante di collisione con un veicolo a causa di uno sbandamento di 0°", "[s]"},
    {"Numero del veicolo colliso a causa di uno sbandamento di 0°", "[]"},
    {"Velocita' del veicolo colliso a causa di uno sbandamento di 0°", "[km/h]"},
    {"Angolo del veicolo colliso a causa di uno sbandamento di 0°", "[°]"},
    {"Angolo formato dai due vettori di velocita'", "[°]"},
    {"Energia totale scaturita durante la collisione", "[J]"},
    {"Istante di collisione con un veicolo a causa di uno sbandamento di -15°", "[s]"},
    {"Numero del veicolo colliso a causa di uno sbandamento di -15°", "[]"},
    {"Velocita' del veicolo colliso a causa di uno sbandamento di -15°", "[km/h]"},
    {"Angolo del veicolo colliso a causa di uno sbandamento di -15°", "[°]"},
    {"Angolo formato dai due vettori di velocita'", "[°]"},
    {"Energia totale scaturita durante la collisione", "[J]"},
    {"Istante di collisione con un veicolo a causa di uno sbandamento di +15°", "[s]"},
    {"Numero del veicolo colliso a causa di uno sbandamento di +15°", "[]"},
    {"Velocita' del veicolo colliso a causa di uno sbandamento di +15°", "[km/h]"},
    {"Angolo del veicolo colliso a causa di uno sbandamento di +15°", "[°]"},
    {"Angolo formato dai due vettori di velocita'", "[°]"},
    {"Energia totale scaturita durante la collisione", "[J]"},
    {"Durata della distrazione prima della collisione a causa di uno sbandamento di 0°", "[s]"},
    {"Durata della distrazione prima della collisione a causa di uno sbandamento di -15°", "[s]"},
    {"Durata della distrazione prima della collisione a causa di uno sbandamento di +15°", "[s]"},
    {"Indice di gravita' della collisione a causa di uno sbandamento di 0°", "[J/s]"},
    {"Indice di gravita' della della collisione a causa di uno sbandamento di -15°", "[J/s]"},
    {"Indice di gravita' della della collisione a causa di uno sbandamento di +15°", "[J/s]"},
    {"Massa del veicolo in esame", "[kg]"},
    {"Massa del veicolo colliso a causa di uno sbandamento di 0°", "[kg]"},
    {"Massa del veicolo colliso a causa di uno sbandamento di -15°", "[kg]"},
    {"Massa del veicolo colliso a causa di uno sbandamento di +15°", "[kg]"},
    {"Energia assorbita dal veicolo in esame a causa di uno sbandamento di 0°", "[J]"},
    {"Energia assorbita dal veicolo colliso a causa di uno sbandamento di 0°", "[J]"},
    {"Energia assorbita dal veicolo in esame a causa di uno sbandamento di -15°", "[J]"},
    {"Energia assorbita dal veicolo colliso a causa di uno sbandamento di -15°", "[J]"},
    {"Energia assorbita dal veicolo in esame a causa di uno sbandamento di +15°", "[J]"},
    {"Energia assorbita dal veicolo colliso a causa di uno sbandamento di +15°", "[J]"},
};

}  // namespace

QString TMenuGEN::testoGlossario()
{
    static_assert(std::size(Glossario) == TitoliTabella.size());
    QStringList righe;
    for (size_t k = 0; k < TitoliTabella.size(); ++k) {
        const std::string_view sigla = siglaGlossario(k);
        righe << QString::fromUtf8(sigla.data(), qsizetype(sigla.size())) + "\t:\t" +
                     QString::fromUtf8(Glossario[k].descrizione) + "\t" + QString::fromUtf8(Glossario[k].unita);
    }
    return righe.join("\r\n");
}
