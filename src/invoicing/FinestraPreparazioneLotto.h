#pragma once

#include "framework/FinestraRecord.h"
#include "invoicing/LottiDocumenti.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The card shared by the two batch windows (frmPreparaFatture and
// frmPreparaFattureProForma): the document date, the first number, the
// "Singolo cliente" option with the customer's code (F4 lookup, checked
// against the customer register), for pro-formas the kind of customers, and
// the wait label. One input card, no list; the OK runs the batch engine
// (LottiDocumenti::MotoreLotti), whose count question the window asks.
// Nothing of the card is kept: closing never asks.
//
// The numbering proposal of the date's year gives the first number (its
// smallest value too) and the smallest date allowed: the date of the last
// document of the sequence in that year.
class FinestraPreparazioneLotto : public FinestraRecord
{
    Q_OBJECT

public:
    ~FinestraPreparazioneLotto() override;

    // Descriptors; DatoSeleziona exists on the pro-forma window only.
    enum : quint8 { DatoData = 0, DatoNumero, DatoSingolo, DatoNominativo, DatoSeleziona };

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The number the next document gets: the proposal before a run, the one
    // after the last document written after it.
    qint32 ProssimoNumero() const { return m_prossimoNumero; }
    // The smallest date allowed (none until a proposal found a document).
    std::optional<QDate> DataMinima() const { return m_dataMinima; }

protected:
    FinestraPreparazioneLotto(LottiDocumenti::TipoLotto tipo, const QString &nome, const QString &didascalia,
                              QWidget *parent);

    // The summary of what a run would do now (the invoice window shows it;
    // the pro-forma window has none).
    virtual void AnteprimaTotali() {}

    // The selection of the card as it stands.
    LottiDocumenti::Selezione SelezioneScheda() const;
    LottiDocumenti::MotoreLotti Motore() const;

    LottiDocumenti::TipoLotto m_tipo;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtNumero = nullptr;
    QCheckBox *chkSingolo = nullptr;
    QLineEdit *txtNominativo = nullptr;
    QComboBox *cmbSeleziona = nullptr; // pro-formas only
    QLabel *etcMessaggi = nullptr;     // invoices only

private:
    // "Singolo cliente" clicked: the customer field follows it.
    void chkSingolo_Click();
    // The proposal of year nAnno: next number, its field and minimum, the
    // smallest date. A proposal that cannot be read changes nothing.
    void PropostaNumerazione(int nAnno);
    // The first-number field takes the next number, its minimum too.
    void ImpostaNumero();

    qint32 m_prossimoNumero = 1;
    // The proposal was made for the date now typed.
    bool m_dataVerificata = false;
    std::optional<QDate> m_dataMinima;
    LottiDocumenti::ValoriAzienda m_azienda;
};
