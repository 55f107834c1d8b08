#pragma once

#include "common/Currency.h"
#include "invoicing/ScritturaIncassi.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the collection windows read of an issued document.
struct DocumentoIncassi
{
    qint32 id = 0;
    qint64 codRubrica = 0;
    qint32 numeroDocumento = 0;
    QDate dataDocumento;
    Currency importo;           // as stored, without sign
    qint16 segnoMovimento = 1;  // 1 invoice, -1 credit note
    bool partitaChiusa = false; // the item is closed

    // The amount with the document's sign.
    Currency ImportoFirmato() const { return importo * segnoMovimento; }
    bool NotaDiCredito() const { return segnoMovimento < 0; }
};

// The invoicing block of a customer: its first RubricaVarie row.
struct BloccoCliente
{
    qint32 id = 0;
    QString note;
};

// The charges still to invoice of a document's customer.
struct AddebitiInSospeso
{
    qint64 codRubrica = 0;
    QString ragioneSociale;
    int conteggio = 0;
};

// The collections of the issued documents (Incassi) and the state of their
// items (FattureEmesse.PartitaChiusa), for every collection window of the
// folder: a collection and its document's item state are written, or deleted,
// in one transaction; the texts of the collection types and of the default
// note; the customer's invoicing block and charges still to invoice. Values
// are always bound. A refusal throws Errore(Rifiutata) with the message to
// show; a database failure the data layer's Errore. Never asks: the windows
// ask before they call, with the texts of PresentazioneIncassi.
class ArchivioIncassi
{
public:
    // Error number of a change the store refuses.
    static constexpr int Rifiutata = 5;

    // The collection type code of a credit note, written by no window.
    static constexpr quint8 TipoNotaDiCredito = 5;

    static const QString MessaggioDocumentoInesistente;
    static const QString MessaggioIncassoInesistente;

    explicit ArchivioIncassi(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // ---- Texts of the collection types (codes 0 to 5) -------------------------------
    // The input lists: "Altro", "Contanti", "Assegno", "Conto corrente postale", "Bonifico".
    static QStringList TestiInput();
    // The collect-on-issue dialog: as the input lists, 3 being "C/C postale".
    static QStringList TestiDialogo();
    // Lists, grids and receipts: "Altro" ... "C.C.P.", "Bonifico"; "" for 5 and any other code.
    static QString TestoTipo(int tipo);
    // The default note's phrase: " in contanti", " con assegno", " con conto
    // corrente postale", " con bonifico"; "" for 0, 5 and any other code.
    static QString FraseNota(int tipo);
    // The e-mail's phrase: the note's phrase in brackets (" (in contanti)"); "" when none.
    static QString FraseEMail(int tipo);

    // The default note: "Incasso fatt. n. " (invoice) or "Saldo nota di
    // credito n. " (credit note), the number, " del ", the date dd/mm/yyyy and
    // the type's phrase (tipo -1: no type chosen, no phrase).
    static QString NotaPredefinita(const DocumentoIncassi &documento, int tipo);

    // ---- Reading ------------------------------------------------------------------------
    std::optional<DocumentoIncassi> Documento(qint32 idFatturaEmessa);
    // The document's collections by date (then by their ID).
    QList<Incasso> Incassi(qint32 idFatturaEmessa);
    // The sum of the amounts (0 for none).
    static Currency Somma(const QList<Incasso> &incassi);
    // The collected amount and the balance (signed amount less collected) of a document.
    Currency Incassato(qint32 idFatturaEmessa);
    Currency Saldo(qint32 idFatturaEmessa);

    // ---- Writing: one transaction each ---------------------------------------------------
    // Stores the collection (a new one when its id is 0: DataSistema adesso)
    // and sets its document's item: closed as partitaChiusa says, or, without
    // it, closed when the document's balance after the write is exactly 0.
    // Refused when the document is gone, or the collection to change is.
    // Returns the collection's id; the item's state written in *chiusa when given.
    qint32 Salva(const Incasso &incasso, std::optional<bool> partitaChiusa, const QDateTime &adesso,
                 bool *chiusa = nullptr);
    // Deletes the collection and sets its document's item from the balance
    // alone (closed when exactly 0). A collection gone already is no error.
    // Returns the item's state written.
    bool Elimina(qint32 idIncasso, qint32 idFatturaEmessa);

    // ---- The document's customer ---------------------------------------------------------
    // The first RubricaVarie row of the customer (any row blocks its invoicing).
    std::optional<BloccoCliente> Blocco(qint32 idFatturaEmessa);
    // Deletes that one row (outside any collection's transaction).
    void Sblocca(qint32 idRubricaVarie);
    // The charges of the customer not yet invoiced, with its code and name.
    AddebitiInSospeso Addebiti(qint32 idFatturaEmessa);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
