#include "analyses/LetturaImpostazioni.h"

#include "base/Errors.h"

double leggiCampoNumerico(const std::string& testo, const std::string& didascalia, const std::string& nome,
                          NumberFormat::Format formato)
{
    double valore;
    if (!NumberFormat::tryParseDouble(testo, valore, formato))
        throw CommandError(didascalia + " (" + nome + "): " + NumberFormat::notANumber(testo, formato));
    return valore;
}

double leggiScala(const CampiImpostazioni& campi, NumberFormat::Format formato)
{
    return leggiCampoNumerico(campi.scala_TXT, "Graphic drawing scale", "scala_TXT", formato);
}

Impostazioni leggiImpostazioni(const CampiImpostazioni& campi, NumberFormat::Format formato)
{
    Impostazioni imp;
    imp.TempoDistrazione = leggiCampoNumerico(campi.TempoDistrazione_TXT, "Maximum distraction time [s]",
                                              "TempoDistrazione_TXT", formato);
    imp.Angolo = leggiCampoNumerico(campi.Angolo_TXT, "Angle", "Angolo_TXT", formato);
    imp.Scala = leggiScala(campi, formato);
    imp.LatoArea = leggiCampoNumerico(campi.LatoArea_TXT, "Grid size", "LatoArea_TXT", formato);
    imp.LimiteEnergiaMinima =
        leggiCampoNumerico(campi.LimiteEnergiaMinima_TXT, "Min. energy threshold", "LimiteEnergiaMinima_TXT", formato);
    imp.MostraTabella = !campi.NonMostrareLaTabella;
    imp.AnalizzaFileSingolarmente = campi.AnalizzaFileSingolarmente;
    imp.AnalisiAree = campi.AnalisiAree;
    imp.ValutaOccorrenze = campi.ValutaOccorrenze;
    imp.DisegnaCollisioniEnergia = campi.DisegnaCollisioniEnergia;
    imp.DisegnaCollisioniSbandamento = campi.DisegnaCollisioniSbandamento;
    return imp;
}
