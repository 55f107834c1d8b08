#pragma once

#include "framework/FinestraRecord.h"
#include "printing/SelezioneStampaFatture.h"
#include "printing/StampaFatture.h"

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Stampa Fatture": many documents of one kind on one print job: the issued
// invoices, the credit notes or the open pro-formas of a year, narrowed by
// numbering (invoices only), by a range of numbers and by customer group, in
// number order or in the customers' alphabetical order, in a number of
// copies. One input card and no list; its OK selects the documents
// (SelezioneStampaFatture) and hands them to the batch layouts
// (StampaFatture::StampaLotto). Nothing is written.
//
// The kind comes from the two flags lEmessa and lNC, which the dispatcher
// sets on the window before showing it: at the start-up they fix the
// captions, the labels and the numbering list; set again on a window already
// started with another kind, they fix it again and clear the card.
class frmStampaFatture : public FinestraRecord
{
    Q_OBJECT
    Q_PROPERTY(bool lEmessa READ lEmessa WRITE ImpostaEmessa)
    Q_PROPERTY(bool lNC READ lNC WRITE ImpostaNC)

public:
    explicit frmStampaFatture(QWidget *parent = nullptr);
    ~frmStampaFatture() override;

    bool lEmessa() const { return m_lEmessa; }
    void ImpostaEmessa(bool lEmessa);
    bool lNC() const { return m_lNC; }
    void ImpostaNC(bool lNC);

    // The kind in force (fixed at the start-up).
    const SelezioneStampaFatture::TipoDocumenti &Tipo() const { return m_tipo; }

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the run reads it.
    SelezioneStampaFatture::Parametri Parametri() const;
    int Copie() const;

    // The batch print the run hands its documents to (StampaFatture::StampaLotto
    // unless replaced); returns the previous one. An empty function restores the default.
    using StampaLotto = std::function<void(const StampaFatture::Lotto &)>;
    static StampaLotto ImpostaStampaLotto(StampaLotto stampa);

private:
    // Captions, labels and numbering list from the flags.
    void FissaTipo();
    void AvvisoIntervallo();
    int RigaNumerazione() const;

    bool m_lEmessa = true;
    bool m_lNC = false;
    bool m_tipoFissato = false;
    SelezioneStampaFatture::TipoDocumenti m_tipo;

    QWidget *corInput0 = nullptr;
    QLineEdit *txtAnno = nullptr;
    QComboBox *cmbSeleziona = nullptr;
    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QLabel *etcNumeri = nullptr;
    QRadioButton *optNumFattura = nullptr;
    QRadioButton *optAlfabetico = nullptr;
    QLineEdit *txtGruppo = nullptr;
    QLineEdit *txtCopie = nullptr;
    QFrame *Line1 = nullptr;
};
