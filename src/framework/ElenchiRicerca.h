#pragma once

#include <QString>

#include <optional>
#include <vector>

// The lookup (F4) list windows: what each one is (its caption, the database
// its list is read from, the description panel it keeps in a session value)
// and the work their handlers do on the session values and connections.
// Widget-free: the windows (frm...F4) call these.
namespace ElenchiRicerca {

// The database a lookup list is read from.
enum class Archivio {
    Azienda,   // the company in line's database (path slot 12, Velmorasti)
    Tabelle,   // the shared code tables (path slot 0, Tabelle)
    Documenti, // the documents catalogue (path slot 8, Catalogo)
};

struct Elenco
{
    QString nome;   // the window's name ("frmTipoCassaF4")
    QString titolo; // its design caption
    Archivio archivio;
    QString pannello;     // the session value of its description panel ("" none)
    bool oggetto = false; // the panel's text is headed "Oggetto:"
};

// Every lookup window, and frmRubricaEmail (the same shape, opened by its command key).
const std::vector<Elenco> &Elenchi();
// The window by name (exactly as written); nullptr when it is not a lookup window.
const Elenco *Cerca(const QString &nome);

// The database named to the frame: a path without extension.
QString Database(Archivio archivio);

// The program-wide developer flag: windows then show their own name in
// their caption. Off unless set, or unless the environment variable
// VELMORASTI_SVILUPPATORE is set to a non-empty value other than "0".
bool ModoSviluppatore();
void ImpostaModoSviluppatore(bool attivo);
// The caption: the design caption, with " - " and the window's name in
// developer mode.
QString Didascalia(const Elenco &elenco);

// The panel's text for the list's current row (its second column), "" when
// the list has no current row. The row's text is escaped.
QString TestoPannello(const Elenco &elenco, const std::optional<QString> &testoRiga);
// Stores the panel's text in the window's session value.
void ImpostaPannello(const Elenco &elenco, const QString &html);

// frmAbbonamentiF4: the subscription chosen (IDAbbonamentoF4).
void SceltaAbbonamento(qint32 id);
// frmFatturaF4: the invoice about to be chosen (IDFatturaEmessaElettronica).
void SceltaFattura(qint32 id);

// frmASWSigleIvaF4. The filter of the exemption list (session value
// EsenzioneNatura, read by the page's query): the nature (such as "N2")
// whose exemptions are listed, or the filter text of the VAT-code window
// ("Left(AswNatura,2)='N2'"); "" lists them all. Makes sure the filter
// exists (an empty one when nobody set it).
void PreparaFiltroEsenzioni();
// The side-menu command "TutteEsenzioni" (nTipo 2, written exactly so):
// empties the filter and answers true (the list is then read again);
// any other command answers false and changes nothing.
bool TutteEsenzioni(qint32 nTipo, const QString &cComando);

// The windows over the documents catalogue share the named connection
// dbDocumenti: ApriCatalogoDocumenti opens it, or joins it when another
// window opened it this way, and answers true (the window must then call
// ChiudiCatalogoDocumenti(true) when it goes); the last one to go closes
// it. A connection opened elsewhere answers false and is left alone.
bool ApriCatalogoDocumenti();
void ChiudiCatalogoDocumenti(bool aperto);

} // namespace ElenchiRicerca
