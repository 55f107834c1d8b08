#pragma once

#include "framework/FinestraRecord.h"
#include "invoicing/SelezioneElencoFatture.h"

class QComboBox;
class QLineEdit;

// "Elenco Documenti" / "Elenco Fatture pro-forma": the printed list of the
// issued documents (with what was collected) or of the pro-formas (with what
// was invoiced) of a date range, optionally only the settled or the open
// ones and only one customer group's. One input card and no list: its OK
// reads (SelezioneElencoFatture) and prints (StampaElencoFatture). Nothing is
// written. The mode is the property lEmessa, set by whoever makes the window
// before it is shown, and fixed when it is shown.
class frmElencoFatture : public FinestraRecord
{
    Q_OBJECT
    Q_PROPERTY(bool lEmessa MEMBER lEmessa)

public:
    explicit frmElencoFatture(QWidget *parent = nullptr);
    ~frmElencoFatture() override;

    // True: issued documents; false: pro-formas.
    bool lEmessa = true;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the confirmation reads it.
    FiltroElencoFatture Filtro() const;

private:
    // The mode as applied when the window was shown.
    bool m_emessa = true;
    QWidget *corInput0 = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QComboBox *cmbSeleziona = nullptr;
    QLineEdit *txtGruppo = nullptr;
};
