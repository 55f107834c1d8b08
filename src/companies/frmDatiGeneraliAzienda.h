#pragma once

#include "framework/FinestraRecord.h"

#include <QHash>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// "Dati Generali Azienda": the general data of the company in line (its
// rows of DatiStudio and DatiFatturaElettronica and the two switches of its
// catalogue row) on five cards, opened straight on that one record; no new
// record, no delete. The rules between fields follow the record as it loads
// as they follow the user. Reading and saving are ArchivioDatiAzienda's.
class frmDatiGeneraliAzienda : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmDatiGeneraliAzienda(QWidget *parent = nullptr);

    // The field descriptors.
    enum : quint8 {
        DatoDenominazione = 0,
        DatoIdPaese,
        DatoIdCodice,
        DatoCodiceFiscale,
        DatoCognome,
        DatoNome,
        DatoIndirizzo,
        DatoNumeroCivico,
        DatoCap,
        DatoComune,
        DatoProvincia,
        DatoNazione,
        DatoRegimeFiscale,
        DatoREAUfficio,
        DatoREANumero,
        DatoREACapitaleSociale,
        DatoREASocioUnico,
        DatoREAStatoLiquidazione,
        DatoTelefono,
        DatoFax,
        DatoEmail,
        DatoPagamentoUfficioPostale,
        DatoPagamentoIstituto,
        DatoPagamentoIBAN,
        DatoPagamentoBIC,
        DatoCodEORI,
        DatoAlboProfessionale,
        DatoAlboProvincia,
        DatoAlboNumeroIscrizione,
        DatoAlboDataIscrizione,
        DatoTitolo,
        DatoTipoRA,
        DatoAlqRA,
        DatoTipoCassa1,
        DatoAlqCassa1,
        DatoAssoggettamentoRA1,
        DatoTipoCassa2,
        DatoAlqCassa2,
        DatoAssoggettamentoRA2,
        DatoSiglaIvaCassa1,
        DatoSiglaIvaCassa2,
        DatoTXIdPaese,
        DatoTXIdCodice,
        DatoTXTelefono,
        DatoTXEmail,
        DatoCoda1,
        DatoTipoDocumento1,
        DatoCaratteristica1,
        DatoCoda2,
        DatoTipoDocumento2,
        DatoCaratteristica2,
        DatoCoda3,
        DatoTipoDocumento3,
        DatoCaratteristica3,
        DatoSecondaNumerazione,
        DatoDelega,
        DatoFatturaPA,
        DatoTipoAltraRitenuta,
        DatoAlqAR,
        DatoCausalePagamentoAR,
        DatoIntegrazione,
        DatoCoda4,
        NumeroDati
    };

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QWidget *creaScheda(int n);
    QLineEdit *campo(int scheda, const QString &nome, const QString &didascalia, int riga, int colonna,
                     int ampiezza = 1);
    QLabel *descrizione(int scheda, const QString &nome, int riga, int colonna, int ampiezza = 1);
    // A heading across the card's columns (ampiezza of them), wrapping when long.
    QLabel *titolo(int scheda, const QString &testo, int riga, int ampiezza = 4);
    QCheckBox *casella(int scheda, const QString &nome, const QString &testo, int riga, int colonna, int ampiezza = 1);

    // Rules between fields.
    void delegaCambiata();
    void aggiornaStato(QCheckBox *casella, QLabel *stato);
    void dipendentiRitenuta();
    void dipendentiAltraRitenuta();
    // The two withholding rates' fields enabled by their payment reasons.
    void abilitaAliquote();
    // The kinds of input of the VAT number and tax codes, by their countries.
    void tipiIdentificativi(DatiScheda &aDati);
    void dipendentiCassa(int n);
    void collegaRitenutaCassa(int n, bool spuntata);
    // The control's card comes to the front and the control takes the focus.
    void vaiA(QWidget *controllo);

    QGridLayout *m_griglie[5] = {};
    QWidget *m_schede[5] = {};
    QLabel *lblRegimeFiscale = nullptr;
    QLabel *lblTipoRA = nullptr;
    QLabel *lblTipoAltraRitenuta = nullptr;
    QLabel *lblCausalePagamentoAR = nullptr;
    QLabel *lblTipo1 = nullptr;
    QLabel *lblTipo2 = nullptr;
    QLabel *lblSiglaIvaCassa1 = nullptr;
    QLabel *lblSiglaIvaCassa2 = nullptr;
    QLabel *lblTipoDocumento[3] = {};
    QLabel *lblCaratteristica[3] = {};
    QLabel *lblSecondaNumerazione = nullptr;
    QLabel *lblIntegrazione = nullptr;
    QCheckBox *chkDelega = nullptr;
    QCheckBox *chkFatturaPA = nullptr;
    QCheckBox *chkSecondaNumerazione = nullptr;
    QCheckBox *chkIntegrazione = nullptr;
    QCheckBox *chkAssoggettamentoRA1 = nullptr;
    QCheckBox *chkAssoggettamentoRA2 = nullptr;
    QCheckBox *chkREASocioUnico = nullptr;
    QCheckBox *chkREAStatoLiquidazione = nullptr;
    QHash<QString, QLineEdit *> m_testi; // by control name
    bool m_inRegola = false;
    bool m_caricamento = false;

    QLineEdit *testo(const char *nome) const { return m_testi.value(QString::fromLatin1(nome)); }
};
