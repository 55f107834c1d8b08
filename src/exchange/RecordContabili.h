#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed-width records of the transfer files for the accounting program:
// a movement (invoice, credit note, collection) of 297 characters and a
// customer of 563 characters, each followed by CR LF. Pure functions of the
// rows the export gathers; they read no database.
namespace RecordContabili {

inline constexpr int LunghezzaMovimento = 299; // line end included
inline constexpr int LunghezzaCliente = 565;   // line end included
// The record holds five VAT lines, a customer code of five digits, amounts
// of twelve characters and document numbers of six digits.
inline constexpr int RigheIvaMassime = 5;
inline constexpr qint64 CodiceMassimo = 99999;
inline constexpr int LarghezzaImporto = 12;
inline constexpr qint64 NumeroMassimo = 999999;

// The settings of the export, as the window holds them.
struct Impostazioni
{
    QString codiceAzienda;
    QString attivita = QStringLiteral("1"); // one digit
    QString causaleFatture;
    QString causaleNoteCredito;
    QString causaleIncassi;
    QString contoFatture;
    QString contoNoteCredito;
    QString contoIncassi;
};

// One VAT line of a document: its accounting VAT code, amounts, and the
// accounting account of its revenue account ("" when it has none).
struct RigaIva
{
    QString siglaContabilita;
    Currency imponibile;
    Currency iva;
    QString contoContabilita;
};

// An issued invoice or credit note with its customer and VAT lines (in the
// order they were saved).
struct Documento
{
    qint64 id = 0;
    bool notaCredito = false;
    qint64 numero = 0;
    QDate data;
    Currency importo;
    std::optional<qint64> codiceCliente; // Rubrica.Codice; nothing when the customer is missing
    QString ragioneSociale;
    QString partitaIva;
    QString codiceFiscale;
    QList<RigaIva> righe;
};

// A collection with the document it collects.
struct Incasso
{
    qint64 id = 0;
    qint64 idFattura = 0;
    QDate data;
    QDate dataDocumento;
    std::optional<qint64> numeroDocumento;
    qint64 codRubrica = 0; // the collected document's customer code
    QString ragioneSociale;
    Currency importo;
    QString contoIncasso;            // the collection's own account code, trimmed
    std::optional<QString> contoPdc; // its ContoContabilita in PianoDeiConti, when the code has a row
};

// A customer with its chosen person and branch (empty when it has none).
struct Cliente
{
    qint64 id = 0;
    qint64 codice = 0;
    QString codiceFiscale;
    QString partitaIva;
    bool escludiComunicazione = false;
    QString ragioneSociale;
    QString statoEstero;
    QString email;
    // The person.
    QString cognome;
    QString nome;
    QString sesso;
    QDate dataNascita;
    QString comuneNascita;
    QString provinciaNascita;
    QString emailPersona;
    QString telefonoPersona;
    // The branch.
    QString indirizzo;
    QString cap;
    QString comune;
    QString provincia;
    QString telefono;
    QString fax;
};

// An amount as the records write it: two decimals, a point, no thousands
// separator, a leading "-" when negative ("1234.50", "-10.00").
QString Importo(Currency valore);

// A VAT number that identifies the customer: trimmed, neither empty nor "00000000000".
bool PartitaIvaUtilizzabile(const QString &partitaIva);

// The account of a collection: its own code looked up in the chart of
// accounts (the accounting account when that is not empty, else the code
// itself), or the setting when the collection names none.
QString ContoIncasso(const Incasso &incasso, const QString &contoImpostato);

// The records, 299 and 565 characters with CR LF last. Every value is fitted
// to its width; what the records cannot hold is found beforehand by Eccedenze.
QString RecordDocumento(const Documento &d, const Impostazioni &imp);
QString RecordIncasso(const Incasso &i, const Impostazioni &imp);
QString RecordCliente(const Cliente &c);

// The same records as the files hold them: their bytes in Windows-1252,
// built straight into bytes (what Byte gives of the texts above).
QByteArray ByteDocumento(const Documento &d, const Impostazioni &imp);
QByteArray ByteIncasso(const Incasso &i, const Impostazioni &imp);
QByteArray ByteCliente(const Cliente &c);

// The record's bytes in Windows-1252, one per character.
QByteArray Byte(const QString &record);

// What a record cannot hold without cutting it, one line per item for the
// message that refuses the start (" - Nr. 12 del 01/02/2024: ..."); empty
// when everything fits.
QStringList Eccedenze(const Documento &d);
QStringList Eccedenze(const Incasso &i);
QStringList Eccedenze(const Cliente &c);

} // namespace RecordContabili
