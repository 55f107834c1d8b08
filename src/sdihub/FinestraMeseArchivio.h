#pragma once

#include "framework/FinestraRecord.h"
#include "sdihub/ArchivioMensileHub.h"

class QComboBox;

// What the two windows of the monthly archive share: one card with the month
// list cmbSeleziona (entry 0 and the months from January 2019 to today's),
// the pending month folder it sets, and the check that the folder holds its
// archive (offered for creation when it does not; on No refused).
class FinestraMeseArchivio : public FinestraRecord
{
    Q_OBJECT

public:
    ~FinestraMeseArchivio() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;

    // The pending folder ("" for entry 0) and its entry.
    const QString &CartellaInAttesa() const { return m_cartella; }
    ArchivioMensileHub::VoceMese VoceScelta() const;

protected:
    FinestraMeseArchivio(const QString &nome, const QString &didascalia, const QString &voceZero, QWidget *parent);
    // True when the pending folder holds its archive, made now when the user
    // agrees; else "La Struttura selezionata non esiste!" (16) and false.
    [[nodiscard]] bool VerificaStruttura();

    QString m_cartella;

private:
    QComboBox *cmbSeleziona = nullptr;
    QString m_voceZero;
    QList<ArchivioMensileHub::VoceMese> m_mesi;
};
