#pragma once

#include <array>
#include <cstdint>
#include <string>

/// A point of a footprint or a collision, metres, single precision.
struct PuntoF {
    float X = 0;
    float Y = 0;
};

/// Corner order of every footprint.
enum Spigolo { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

/// One vehicle observed at one instant. Written only while its dataset is read.
struct Veicolo {
    int32_t Identificativo = 0;
    int32_t Percorso = 0;
    int32_t CodiceVeicolo = 0;
    int32_t Tipo_di_flotta = 0;
    int32_t Arco_Nodo_Iniziale = 0;
    int32_t Arco_Nodo_Finale = 0;
    int32_t Corsia = 0;
    int32_t Percorso_Nodo_Iniziale = 0;
    int32_t Percorso_Nodo_Finale = 0;
    int32_t Nodo_attuale = 0;
    int32_t Numero_di_sorpassi = 0;
    double Accelerazione = 0;
    double Velocita = 0;              // km/h
    double Spazio_percorso = 0;
    double Spazio_precedente = 0;
    double Fattore_di_aderenza = 0;
    double Spazio_in_DT = 0;
    double distanza_di_sicurezza = 0;
    double Accelerazione_Max = 0;
    double Decelerazione_Max = 0;
    double Velocita_Max = 0;
    double Lunghezza = 0;
    double Peso = 0;                  // kg
    double Emissioni = 0;
    double Consumo_base = 0;
    double Altezza = 0;
    double Aggressivita = 0;
    double Tempo_da_fermo = 0;
    double Larghezza = 0;
    double Istante = 0;               // s
    bool incidentato = false;
    bool In_sorpasso = false;
    std::string Modello;
    std::string Guidatore;
    std::string distanza_fra_veicoli;
    double distanza_di_inserimento = 0;
    double distanza_di_sorpasso = 0;
    double GNSS_X = 0;
    double GNSS_Y = 0;
    double GNSS_Accuratezza = 0;
    double GNSS_Errore_Distanza = 0;
    double GNSS_Errore_Angolo = 0;
    bool GNSS = false;
    double LunghezzaSagoma = 0;       // m, along the heading
    double LarghezzaSagoma = 0;       // m, across the heading
    double AngoloRotazione = 0;       // degrees
    std::array<PuntoF, 4> Spigoli{};  // TopLeft, TopRight, BottomRight, BottomLeft
    float MaxX = 0;
    float MaxY = 0;
    float MinX = 0;
    float MinY = 0;
};

/// Bounding box of four corners: starts at TopLeft, then TopRight, BottomRight, BottomLeft.
template <typename T>
inline void calcolaRiquadro(T& record)
{
    const auto& s = record.Spigoli;
    record.MaxX = record.MinX = s[0].X;
    record.MaxY = record.MinY = s[0].Y;
    for (int k = 1; k < 4; ++k) {
        if (s[k].X > record.MaxX) record.MaxX = s[k].X;
        if (s[k].Y > record.MaxY) record.MaxY = s[k].Y;
        if (s[k].X < record.MinX) record.MinX = s[k].X;
        if (s[k].Y < record.MinY) record.MinY = s[k].Y;
    }
}

/// Default mass [kg] from the footprint when Peso is exactly 0.
inline void applicaPesoPredefinito(Veicolo& v)
{
    if (v.Peso != 0) return;
    double area = v.LunghezzaSagoma * v.LarghezzaSagoma;
    if (v.LunghezzaSagoma >= 7)
        v.Peso = area * 4 * 360;
    else
        v.Peso = area * 1.5 * 100;
}
