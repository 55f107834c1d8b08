/*
 * Copies each row of a field table into the descriptor numbered n, in table order. A named control
 * that is missing stops it there, with the earlier rows already applied.
 */
#include "framework/DefinizioneDato.h"

#include "common/Errore.h"

#include <QWidget>

void ApplicaDefinizioni(DatiScheda &aDati, const QWidget *finestra, std::span<const DefinizioneDato> definizioni)
{
    for (const DefinizioneDato &d : definizioni) {
        cDato &dato = aDati[d.n];
        if (d.controllo) {
            const QString nome = QString::fromUtf8(d.controllo);
            auto *controllo = finestra ? finestra->findChild<QWidget *>(nome) : nullptr;
            if (!controllo)
                throw Errore(CodiciErrore::ElementoNonTrovato,
                             QStringLiteral("Il controllo %1 non esiste nella finestra.").arg(nome));
            dato.ControlloAssociato(controllo);
        }
        if (d.etichetta)
            dato.Etichetta(QString::fromUtf8(d.etichetta));
        // Input type, decimals and the check on leaving are written for each row, defaults
        // included; the other settings are left as they were when the row does not give them.
        dato.TipoInput(d.tipoInput);
        if (d.lunghezza > 0)
            dato.LunghezzaMassima(d.lunghezza);
        dato.Decimali(d.decimali);
        if (d.senzaSpazi)
            dato.SenzaSpazi(true);
        if (d.maiuscolo)
            dato.Maiuscolo(true);
        if (d.obbligatorio)
            dato.Obbligatorio(true);
        // Optional, so that a limit of 0 can be set.
        if (d.minimo)
            dato.ValoreMinimo(*d.minimo);
        if (d.massimo)
            dato.ValoreMassimo(*d.massimo);
        dato.ControllaAllUscita(d.controllaAllUscita);
    }
}
