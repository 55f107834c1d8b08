#pragma once

// Rows of a customer with everything its card lists, written straight into a
// company database (an AziendaGruppi, or any connection to a company
// database built by the schema engine): VAT codes, services, the company's
// contribution rates, customers with branches, people, notes and suspension,
// subscriptions, charges, documents with collections, attachments. Each
// writer returns the row's ID where the row has one. Amounts are Currency,
// dates QDate (bound as the data layer stores them).

#include "common/Currency.h"
#include "customers/RigheRubrica.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

class ClienteDiProva
{
public:
    explicit ClienteDiProva(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    static Currency euro(const char *testo); // "1.234,50" -> Currency
    // A branch as the branches' inner card adds it to the card's list.
    static RigheRubrica::Sede nuovaSede(const QString &indirizzo, const QString &cap, const QString &comune,
                                        const QString &provincia, const QString &nazione = QString());

    // Code tables and company data.
    void siglaIva(const QString &codice, Currency aliquota, const QString &descrizione = QString());
    // importo00 empty: the service has no amount.
    void prestazione(const QString &sigla, const QString &descrizione, std::optional<Currency> importo00,
                     const QString &codSiglaIva = QString());
    // The one DatiStudio row with the two contribution rates and their withholding flags.
    void casse(Currency aliquota1, Currency aliquota2, bool ritenuta1, bool ritenuta2);

    // The customer and its own lists.
    qint32 cliente(qint64 codice, const QString &ragioneSociale);
    qint32 sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap, const QString &comune,
                const QString &provincia, const QString &telefono = QString(), const QString &fax = QString(),
                bool recapito = false, const QString &nazione = QString());
    qint32 persona(qint32 idRubrica, int tipo, const QString &cognome, const QString &nome,
                   const QString &telefono = QString(), const QString &email = QString());
    // A RubricaVarie row: the customer's invoicing suspended, with its note (null: none).
    qint32 sospensione(qint32 idRubrica, const QVariant &note, const QDate &data = QDate());

    qint32 abbonamento(qint64 codiceCliente, const QString &sigla, const std::array<Currency, 12> &mesi,
                       bool importiManuali, int modalita = 0, const QString &note = QString());

    struct Addebito
    {
        Currency importo;
        QString riga = QStringLiteral("Addebito");
        int tipoServizio = 0;
        int tipoAddebito = 0;
        QString codSiglaIva = QStringLiteral("22");
        Currency aliquotaIva = Currency::daUnita(22);
        qint32 idFatturaEmessa = 0;
        qint32 idProForma = 0;
        qint32 idAbbonamento = 0;
        QString codSiglaPrestazione;
    };
    qint32 addebito(qint64 codiceCliente, const Addebito &a);

    // A document: segno 1 invoice, -1 credit note.
    qint32 documento(qint64 codiceCliente, const QDate &data, qint32 numero, Currency importo, int segno = 1,
                     bool chiusa = false);
    qint32 incasso(qint32 idDocumento, const QDate &data, Currency importo, int tipo = 1,
                   const QString &conto = QStringLiteral("C01"));
    qint32 allegato(qint64 codiceCliente, const QString &nomeFile, const QString &estensione,
                    const QString &note = QString(), qint32 idFatturaElettronica = 0);

    // A service as a charge reads it: its invoice text, price, whether it asks
    // for a quantity, its kind of charge, VAT code and revenue account.
    void prestazioneAddebito(const QString &sigla, const QString &rigaInFattura, Currency importo00,
                             bool richiestaQuantita, int tipoAddebito, const QString &codSiglaIva,
                             const QString &codPianoDeiConti);
    // A revenue account of PianoDeiConti.
    void conto(const QString &sigla, const QString &descrizione);
    // A customer with its VAT number, and its public-administration code with its reference.
    qint32 clienteFatturazione(qint64 codice, const QString &ragioneSociale, const QString &partitaIva,
                               const QString &ipa = QString(), const QString &riferimento = QString());

private:
    qint32 ultimoId() const;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
