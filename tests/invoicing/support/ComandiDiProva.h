#pragma once

// A company of the data folder in a temporary directory, its database built
// by the schema engine and open as the company connection, the message box
// scripted and every later subsystem of the invoice editor replaced by a
// recorder; helpers that write customers, addresses, documents, collections
// and e-invoice rows straight into it.

#include "common/Currency.h"
#include "database/AziendaDiProva.h"
#include "invoicing/ServiziFatturazione.h"
#include "support/MessaggiScriptati.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ComandiDiProva : public AziendaDiProva::Azienda
{
public:
    ComandiDiProva();
    ~ComandiDiProva();
    ComandiDiProva(const ComandiDiProva &) = delete;
    ComandiDiProva &operator=(const ComandiDiProva &) = delete;

    static Currency euro(const char *testo); // "1.234,50"

    // Rows; each returns its ID.
    qint32 cliente(qint64 codice, const QString &ragioneSociale, const QString &email = QString());
    qint32 sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap, const QString &comune);
    struct Documento
    {
        qint64 codice = 1;
        qint32 numero = 1;
        QDate data = QDate(2024, 3, 15);
        Currency importo;
        int segno = 1;
        int sezionale = 0;
        bool chiusa = false;
        QString codiceIncasso;
        Currency cassa1, cassa2, ritenuta;
        QVariant altraRitenuta = QVariant::fromValue(Currency()); // null: an old row
    };
    qint32 documento(const Documento &d);
    qint32 incasso(qint32 idDocumento, Currency importo);
    // The one DatiStudio row with the e-mail signature; the DatiFatturaElettronica row.
    void datiStudio(const QString &firma);
    void datiFatturaElettronica();
    qint32 fatturaElettronica(qint32 idFatturaEmessa, const QString &nomeFile, const QString &causale = QString());

    QVariant valore(const QString &sql, const QVariantList &parametri = {}) const;

    // What the later subsystems were asked, in order, each as one text.
    QStringList chiamate;
    ServiziFatturazione::StampaDocumento ultimaStampa;
    ServiziFatturazione::MessaggioEMail ultimaEMail;
    int numeroEMail = 0;
    // The layouts write a PDF file of this text when lPdf is asked ("" none).
    QString testoPdf = QStringLiteral("%PDF-1.4 documento");
    // The collection dialog answers with this (lIncasso false: declined).
    ServiziFatturazione::DatiIncasso rispostaIncasso;
    ServiziFatturazione::DatiIncasso ultimoIncasso;
    bool registroSiApre = true;
};
