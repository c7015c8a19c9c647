#pragma once

#include "analyses/Sessione.h"
#include "engine/OsservatoreRun.h"

/// Draws what the run asks for on the session's images.
class OsservatoreSessione : public OsservatoreRun {
public:
    explicit OsservatoreSessione(Sessione& s) : mS(s) {}
    void disegnaRete() override;
    void puntoSbandamento(PuntoF punto, uint32_t colore) override;
    void puntoEnergia(PuntoF punto, uint32_t colore) override;
    void aggiornaAreeEnergia() override;
    void aggiornaAreeCollisioni() override;
    void aggiornaLegendaTipi() override;
    void aggiornaLegendaEnergia() override;

private:
    Sessione& mS;
};
