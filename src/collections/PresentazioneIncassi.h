#pragma once

#include "collections/ArchivioIncassi.h"
#include "collections/ArchivioSaldaconto.h"
#include "common/Currency.h"

#include <QString>

#include <optional>

// What the collection windows show of the values their stores return: the
// questions and warnings they ask and tell, and the HTML of the side panes
// (session values HtmlSaldoCliente and HtmlIncassi). Reads nothing; every datum in the HTML is
// escaped. Amounts in the format "#,##0.00", dates dd/mm/yyyy.
namespace PresentazioneIncassi {

// The question before a collection of a blocked customer.
inline const QString DomandaSblocco = QStringLiteral("Cliente bloccato! Vuoi sbloccarlo?");

// "Per il cliente 7 - Rossi Srl ci sono n. 2 importi da fatturare!"
QString MessaggioAddebiti(const AddebitiInSospeso &addebiti);
// "L'importo inserito è superiore (inferiore when the amount is below 0)
// all'importo del documento!", CR LF, "Vuoi continuare?".
QString DomandaImportoEccedente(Currency importo);
// "Confermi l'eliminazione dell'incasso del ", CR LF, "<date> di Euro <amount>" trimmed, "?".
QString DomandaEliminazione(const QString &data, Currency importo);
// The collections register's: "Confermi l'eliminazione di " + (note + " di
// Euro " + amount) trimmed + "?".
QString DomandaEliminazioneRegistro(const QString &note, Currency importo);

// The pane of a document: its customer's block (heading and note) and its
// balance when not 0.
QString HtmlSaldo(const std::optional<BloccoCliente> &blocco, Currency saldo);

// The pane of a customer: the block's heading and note and the balance line
// (shown when the customer has an open document or a balance other than 0;
// never without documents), only when conRiga (the list has a current row);
// then the table of the open pro-formas and the table of the charges neither
// invoiced nor on a pro-forma, each only when it has a row.
QString HtmlSaldoCliente(const SaldoCliente &saldo, bool conRiga);

// The collections register's pane (session value HtmlIncassi).
inline const QString TestoSenzaIndirizzo = QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica");
// The address as the pane shows it: "<BR>" before its first "@" when it is
// longer than 34 characters.
QString IndirizzoAcapo(const QString &indirizzo);
// The summary block: the list's two texts (customer, note).
QString HtmlRiepilogo(const QString &primo, const QString &secondo);
// The link block: "Invia E-MAIL a" and the address, or the text that no
// address is known; the link hands "InviaEMail" to the frame.
QString HtmlCollegamento(const QString &indirizzo);

} // namespace PresentazioneIncassi
