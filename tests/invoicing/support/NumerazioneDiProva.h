#pragma once

// A company of the data folder in a temporary directory for the numbering and
// the card checks of the invoice editor: its database built by the schema
// engine and open as the company connection, the message box scripted, the
// clock set, the company's rates in the company session's cache; writers of
// the rows the checks read (documents, customers, pro-formas, charges, VAT
// codes, the company's payment details).

#include "common/Currency.h"
#include "database/AziendaDiProva.h"
#include "invoicing/StatoFattura.h"
#include "support/MessaggiScriptati.h"

#include <QDate>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class NumerazioneDiProva
{
public:
    // Today as the program's clock tells it.
    explicit NumerazioneDiProva(const QDate &oggi = QDate(2024, 3, 15));
    ~NumerazioneDiProva();
    NumerazioneDiProva(const NumerazioneDiProva &) = delete;
    NumerazioneDiProva &operator=(const NumerazioneDiProva &) = delete;

    AziendaDiProva::CartelleDiProva cartelle;
    MessaggiScriptati messaggi;

    tqGestioneTabelle::Connessione &connessione() const;
    void impostaOggi(const QDate &oggi);
    // The company's withholding, other-withholding and contribution rates (company session cache).
    void aliquoteAzienda(Currency ritenuta, Currency altraRitenuta = Currency(), Currency cassa1 = Currency(),
                         Currency cassa2 = Currency());
    // The editor's state of a window opened on that series, as its start-up leaves it.
    StatoFattura stato(qint16 segno = 1, quint8 sezionale = 0) const;

    // Rows; each returns the row's ID.
    qint32 documento(qint32 numero, const QDate &data, qint16 segno = 1, quint8 sezionale = 0, qint64 cliente = 1);
    void eliminaDocumento(qint32 id);
    struct Cliente
    {
        qint64 codice = 1;
        QString ragioneSociale = QStringLiteral("Cliente di prova");
        QVariant privato;       // ClientePrivato (null: not set)
        QVariant aliquota;      // AlqRitAcconto as a Currency variant (null: not set)
        QString annoEsenzione;  // AnnoEsenzione
        QString siglaEsenzione; // CodSiglaIvaEsenzione
        QString descrizioneEsenzione;
        int feModalita = 0;
        QString riferimentoAmministrazione;
    };
    qint32 cliente(const Cliente &c);
    qint32 proForma(qint64 cliente, Currency scontoCassa);
    qint32 addebito(qint64 cliente, qint32 idFatturaEmessa = 0, qint32 idProForma = 0);
    void siglaIva(const QString &codice, Currency aliquota, int natura = 0, bool esenzioneBollo = false,
                  const QVariant &nuovaNatura = QVariant());
    void pagamentoAzienda(const QString &ufficio, const QString &istituto, const QString &iban, const QString &bic);

private:
    qint32 ultimoId() const;
};
