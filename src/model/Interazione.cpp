#include "model/Interazione.h"

Interazione& interazioneNulla()
{
    static Interazione nulla;
    return nulla;
}
