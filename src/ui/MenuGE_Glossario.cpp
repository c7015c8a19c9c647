// The "Meaning results" glossary: one row per column of the collision table.
#include "ui/MenuGE.h"

namespace {

struct VoceGlossario {
    const char* sigla;
    const char* descrizione;
    const char* unita;
};

// The angles in the descriptions are fixed text: they do not follow the Angle field.
const VoceGlossario Glossario[] = {
    {"Istante", "Istante temporale in cui il veicolo e' stato rilevato", "[s]"},
    {"V.Esa.", "Numero del veicolo in esame", "[]"},
    {"Vel.", "Velocita' del veicolo in esame", "[km/h]"},
    {"Ang.", "Angolo del veicolo in esame", "[°]"},
    {"Tem.FR", "Istante di collisione con un veicolo a causa di uno sbandamento di 0°", "[s]"},
    {"V.FR", "Numero del veicolo colliso a causa di uno sbandamento di 0°", "[]"},
    {"Vel.FR", "Velocita' del veicolo colliso a causa di uno sbandamento di 0°", "[km/h]"},
    {"An.FR", "Angolo del veicolo colliso a causa di uno sbandamento di 0°", "[°]"},
    {"Ang.E", "Angolo formato dai due vettori di velocita'", "[°]"},
    {"Energ.", "Energia totale scaturita durante la collisione", "[J]"},
    {"Tem.SX", "Istante di collisione con un veicolo a causa di uno sbandamento di -15°", "[s]"},
    {"V.SX", "Numero del veicolo colliso a causa di uno sbandamento di -15°", "[]"},
    {"Vel.SX", "Velocita' del veicolo colliso a causa di uno sbandamento di -15°", "[km/h]"},
    {"An.SX", "Angolo del veicolo colliso a causa di uno sbandamento di -15°", "[°]"},
    {"Ang.E", "Angolo formato dai due vettori di velocita'", "[°]"},
    {"Energ.", "Energia totale scaturita durante la collisione", "[J]"},
    {"Tem.DX", "Istante di collisione con un veicolo a causa di uno sbandamento di +15°", "[s]"},
    {"V.DX", "Numero del veicolo colliso a causa di uno sbandamento di +15°", "[]"},
    {"Vel.Dx", "Velocita' del veicolo colliso a causa di uno sbandamento di +15°", "[km/h]"},
    {"An.DX", "Angolo del veicolo colliso a causa di uno sbandamento di +15°", "[°]"},
    {"Ang.E", "Angolo formato dai due vettori di velocita'", "[°]"},
    {"Energ.", "Energia totale scaturita durante la collisione", "[J]"},
    {"Dis.FR", "Durata della distrazione prima della collisione a causa di uno sbandamento di 0°", "[s]"},
    {"Dis.SX", "Durata della distrazione prima della collisione a causa di uno sbandamento di -15°", "[s]"},
    {"Dis.DX", "Durata della distrazione prima della collisione a causa di uno sbandamento di +15°", "[s]"},
    {"Grav.FR", "Indice di gravita' della collisione a causa di uno sbandamento di 0°", "[J/s]"},
    {"Grav.SX", "Indice di gravita' della della collisione a causa di uno sbandamento di -15°", "[J/s]"},
    {"Grav.DX", "Indice di gravita' della della collisione a causa di uno sbandamento di +15°", "[J/s]"},
    {"massa", "Massa del veicolo in esame", "[kg]"},
    {"m.FR", "Massa del veicolo colliso a causa di uno sbandamento di 0°", "[kg]"},
    {"m.SX", "Massa del veicolo colliso a causa di uno sbandamento di -15°", "[kg]"},
    {"m.DX", "Massa del veicolo colliso a causa di uno sbandamento di +15°", "[kg]"},
    {"E.e.FR", "Energia assorbita dal veicolo in esame a causa di uno sbandamento di 0°", "[J]"},
    {"E.c.FR", "Energia assorbita dal veicolo colliso a causa di uno sbandamento di 0°", "[J]"},
    {"E.e.SX", "Energia assorbita dal veicolo in esame a causa di uno sbandamento di -15°", "[J]"},
    {"E.c.SX", "Energia assorbita dal veicolo colliso a causa di uno sbandamento di -15°", "[J]"},
    {"E.e.DX", "Energia assorbita dal veicolo in esame a causa di uno sbandamento di +15°", "[J]"},
    {"E.c.DX", "Energia assorbita dal veicolo colliso a causa di uno sbandamento di +15°", "[J]"},
};

}  // namespace

QString TMenuGEN::testoGlossario()
{
    QStringList righe;
    for (const VoceGlossario& v : Glossario)
        righe << QString::fromUtf8(v.sigla) + "\t:\t" + QString::fromUtf8(v.descrizione) + "\t" +
                     QString::fromUtf8(v.unita);
    return righe.join("\r\n");
}
