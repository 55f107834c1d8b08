#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class QLabel;
class cDato;

// Field directives: a short list stored on a field descriptor (cDato::Direttiva)
// that makes the frame, or the line grid, look the field's value up in a table
// whenever the value is checked. Item 0 is the word:
//
//   "DecodificaRubrica", "DecodificaRubricaConto", "VerificaRubrica",
//   "VerificaRubricaConto"   (connection, label)
//       the customer register Rubrica: a VAT number, a code of digits, a code
//       with the prefix "C" or "F" (the "Conto" words) or the beginning of a
//       name; the customer's name goes to the label, and a VAT number or a
//       name typed in the field is replaced by the customer's code ("C12"
//       becomes "C00012").
//   "DecodificaCodice", "VerificaCodice"
//                           (connection, query, label, field to show[, grid: text when not found])
//   "VerificaCodiceAlternativo"
//                           (connection, query, label, field to show,
//                            alternative query whose first field is the ID, table, code field)
//   "CodiceEsistente"       (connection, query whose rows have a field Id)
//
// The connection is a named connection (dbDolvenstra, dbTabelle ...). In the
// queries "@VALORE" stands for the field's value and, for the "Verifica..."
// code words, "[Name]" for the session value Name: both become bound
// parameters, never SQL text. Written inside quotes ('@VALORE', "@VALORE",
// '%@VALORE%') the value takes the place of the text there, so an apostrophe
// in a value is just a character. A label item is a QLabel (put in the list
// with Etichetta(label)) or the objectName of a label of the field's window.
//
// A query that cannot run is never a pass: the frame's runner shows a message
// and fails (1), the grid's runner shows it and leaves the cell (false). The
// runners only read: no table is ever created.
namespace DirettiveCampo {

// The label colours: normal, and a value not found.
inline QColor ColoreDescrizione()
{
    return QColor(0xE0, 0xE0, 0xE0); // &HE0E0E0, 14737632
}
inline QColor ColoreInesistente()
{
    return QColor(0xFF, 0xC0, 0xC0); // &HC0C0FF, 12632319
}

// A label as a directive item.
QVariant Etichetta(QLabel *etichetta);

// ---- Building a directive ---------------------------------------------------
//
// A window gives its descriptors their directives through these builders
// (dato.Direttiva(DirettiveCampo::VerificaCodice(...))), never as a bare
// list: each builder puts its items where the runners read them.

// The label of a directive: a QLabel, or the objectName of a label of the
// field's window; none leaves the description unshown.
struct EtichettaCampo
{
    EtichettaCampo() = default;
    EtichettaCampo(QLabel *etichetta) : voce(Etichetta(etichetta)) {}
    EtichettaCampo(const QString &nomeOggetto) : voce(nomeOggetto) {}
    EtichettaCampo(const char *nomeOggetto) : voce(QString::fromUtf8(nomeOggetto)) {}
    QVariant voce;
};

// The customer register words: conto true takes the codes prefixed "C"/"F".
QVariantList DecodificaRubrica(const QString &connessione, const EtichettaCampo &etichetta, bool conto = false);
QVariantList VerificaRubrica(const QString &connessione, const EtichettaCampo &etichetta, bool conto = false);

// The code words. query finds the row of the value ("@VALORE"), campo is the
// field shown in the label. In the line grid, seNonTrovato (when given) is the
// text shown for a value not found, which then passes.
QVariantList DecodificaCodice(const QString &connessione, const QString &query, const EtichettaCampo &etichetta,
                              const QString &campo, const std::optional<QString> &seNonTrovato = std::nullopt);
QVariantList VerificaCodice(const QString &connessione, const QString &query, const EtichettaCampo &etichetta,
                            const QString &campo, const std::optional<QString> &seNonTrovato = std::nullopt);

// VerificaCodice with a second way in: when query finds nothing,
// queryAlternativa (its first field the Id) is tried, and the code field
// campoCodice of that row of tabella replaces the value typed.
QVariantList VerificaCodiceAlternativo(const QString &connessione, const QString &query,
                                       const EtichettaCampo &etichetta, const QString &campo,
                                       const QString &queryAlternativa, const QString &tabella,
                                       const QString &campoCodice);

// A code already stored: query's rows have a field Id; the user may open that record.
QVariantList CodiceEsistente(const QString &connessione, const QString &query);

// ---- Reading a directive -------------------------------------------------------

// A stored directive read into its parts, once; an item the word does not
// have is left empty.
struct Direttiva
{
    enum class Tipo {
        Sconosciuta,      // any other word (or none): the runners leave it alone
        Rubrica,          // the customer register words
        DecodificaCodice, // shows the description, never refuses
        VerificaCodice,   // VerificaCodice and VerificaCodiceAlternativo
        CodiceEsistente
    };

    QString parola; // item 0, as stored
    Tipo tipo = Tipo::Sconosciuta;
    bool verifica = false;    // a customer word beginning "Verifica": a customer not found refuses
    bool conto = false;       // a customer word ending "Conto": codes prefixed "C"/"F"
    bool alternativa = false; // VerificaCodiceAlternativo
    QString connessione;
    QString query;
    QVariant etichetta; // a QLabel (Etichetta) or the objectName of a label
    QString campo;      // the field shown in the label
    std::optional<QString> seNonTrovato;
    QString queryAlternativa; // its first field is the Id of a row of tabella
    QString tabella;
    QString campoCodice;
};

// The parts of a stored directive (the list the builders make).
Direttiva Leggi(const QVariantList &direttiva);

// What the frame's runner needs of the frame it runs for.
struct ContestoFrame
{
    // The host window's caption: the title of the messages.
    QString titolo;
    // "CodiceEsistente" answered "Sì": the frame opens that record, leaving
    // the card being typed without saving (ModificaScheda(id, 1, false, 0)).
    std::function<void(qint32 id)> apriRecord;
};

// Results of the frame's runner.
enum Esito : qint32 {
    Passa = 0,     // the value is acceptable
    Rifiuta = 1,   // the value is refused (the user has been told)
    Interrompi = 2 // refused, and the runner dealt with it: the caller stops at once
};

// The frame's runner (EseguiDirettiva): runs the directive (the caller hands
// a copy of the descriptor's list) for the descriptor dato; its label is
// reset, filled, coloured, cut at its designed width and given the whole
// text as tooltip. The designed width is the label's maximum width when its
// window set one, else the width it was placed with; a label in a layout is
// cut at the room the layout gives it. An unknown word passes and changes
// nothing.
qint32 EseguiDirettiva(const QVariantList &direttiva, cDato &dato, const ContestoFrame &contesto);

// The line grid's runner (EseguiDirettivaCella): reads the column
// descriptor's directive itself; true passes, false leaves the cell in
// editing. The description goes unchanged into etichettaGriglia (the
// window's cDataGridLabel, may be nullptr). Only DecodificaRubrica,
// DecodificaRubricaConto, DecodificaCodice, VerificaCodice and
// VerificaCodiceAlternativo are known; any other word fails; no directive passes.
bool EseguiDirettivaCella(cDato &dato, QLabel *etichettaGriglia);

// The VAT-number test of the customer words and of the field descriptor
// (TipoInput 5): eleven digits whose last is the check digit of the Italian
// partita IVA.
bool EPartitaIva(const QString &testo);

// ---- The query of a directive, with its values bound ------------------------

struct QueryLegata
{
    QString sql;
    QVariantList parametri;
};

// Reads a session value; throws Errore when the key is missing.
using LettoreSessione = std::function<QVariant(const QString &chiave)>;

// The statement with every "@VALORE" (and, with sessione, every "[Name]")
// turned into "?" and its value into the parameter list. Outside quotes a
// value of digits only binds as a whole number (as the text would have read
// in the statement) and a session value keeps its type; inside quotes the
// quoted text becomes a concatenation of its pieces and the values as text.
// Throws Errore for a "[" without "]" or a missing session key.
QueryLegata LegaValori(const QString &sql, const QString &valore, const LettoreSessione &sessione = {});

} // namespace DirettiveCampo
