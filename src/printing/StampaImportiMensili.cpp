/*
 * Prints the monthly amounts as a table with fixed columns on one cMotoreStampa job. Columns,
 * header and footer are declared before the job starts; the footer contains placeholders, and the
 * running totals are put in their place after each subscription. The main loop goes through the
 * list once and compares each customer code with the last one printed, so it needs a customer's
 * subscriptions to be next to each other.
 */
#include "printing/StampaImportiMensili.h"

#include "platform/cMotoreStampa.h"
#include "printing/TestiFattura.h"

namespace {

// Alignment codes of the job.
enum : int { Sinistra = 1, Destra = 2, Centro = 6 };

// The columns of the list; there is no column 17, and the customer's name
// (18) prints between its code (1) and its province (2).
enum : int {
    ColCodice = 1,
    ColProvincia = 2,
    ColPrestazione = 3,
    ColManuale = 4,
    // The months take numbers 5 to 16, as ColGennaio + m with m from 0 to 11, so no other column
    // may use a number in that range.
    ColGennaio = 5,
    ColCliente = 18,
    ColNote = 19
};

// The columns in the order the list writes them.
QList<int> Colonne()
{
    QList<int> c{ColCodice, ColCliente, ColProvincia, ColPrestazione, ColManuale};
    for (int m = 0; m < 12; ++m)
        c << ColGennaio + m;
    c << ColNote;
    return c;
}

// The right edge of a month's column.
double FineMese(int mese)
{
    // January ends at 123 and December at 233, which is the start plus the width given in
    // DefinisciColonna (113 + 10 * m, and 10). Change both together, or the footer totals no
    // longer line up with their columns.
    return 123 + 10 * mese;
}

// With an empty argument this is "(.Totale.)", the count; with 3 it is "(.Totale3.)", March. The
// closing ".)" keeps the text for month 1 from matching inside those for 10, 11 and 12.
const QString Segnaposto = QStringLiteral("(.Totale%1.)");

void Colonne(cMotoreStampa &stampa)
{
    stampa.DefinisciColonna(ColCodice, 2, 10, Destra);
    stampa.DefinisciColonna(ColCliente, 13, 60, Sinistra);
    stampa.DefinisciColonna(ColProvincia, 73, 8, Sinistra);
    stampa.DefinisciColonna(ColPrestazione, 80, 22, Sinistra);
    stampa.DefinisciColonna(ColManuale, 103, 18, Sinistra);
    for (int m = 0; m < 12; ++m)
        stampa.DefinisciColonna(ColGennaio + m, 113 + 10 * m, 10, Destra);
    stampa.DefinisciColonna(ColNote, 236, 64, Sinistra);
}

void Intestazione(cMotoreStampa &stampa, const FiltroImportiMensili &filtro, const QDate &oggi)
{
    // A reference to the job's own font, so each change applies to the texts written after it.
    CarattereStampa &c = stampa.Carattere();
    stampa.IniziaIntestazione();
    c.Bold = false;
    c.Size = 7;
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 0, 280, true);
    c.Size = 12;
    stampa.ScriviTesto(QStringLiteral("Elenco Addebiti Periodici al ") + oggi.toString(QStringLiteral("dd/MM/yyyy")),
                       Centro, 10, 0, true);
    c.Size = 10;
    stampa.ScriviTesto(ImportiMensili::Sottotitolo(filtro), Centro, 15, 0, true);
    c.Bold = false;
    c.Size = 8;
    stampa.ScriviCella(ColCliente, QStringLiteral("Cliente"));
    stampa.ScriviCella(ColProvincia, QStringLiteral("Prov"));
    stampa.ScriviCella(ColPrestazione, QStringLiteral("Prestazione"));
    stampa.ScriviCella(ColManuale, QStringLiteral("Imp.man."));
    for (int m = 0; m < 12; ++m)
        stampa.ScriviCella(ColGennaio + m, ImportiMensili::Mesi.at(size_t(m)));
    stampa.ScriviCella(ColNote, QStringLiteral("NOTE"));
    stampa.RigaSuccessiva();
    stampa.Riquadro(4, 24, 290, 24, 0, 0, 1, 0, 1, 0);
    stampa.RigaSuccessiva();
    stampa.FineIntestazione();
}

void Piede(cMotoreStampa &stampa)
{
    CarattereStampa &c = stampa.Carattere();
    stampa.IniziaPiede();
    c.Bold = true;
    c.Size = 8;
    stampa.ScriviTesto(QStringLiteral("Tot. Addebiti"), Sinistra, 0, 11);
    stampa.ScriviTesto(Segnaposto.arg(QString()), Destra, 0, 45);
    for (int m = 0; m < 12; ++m)
        stampa.ScriviTesto(Segnaposto.arg(m + 1), Destra, 0, FineMese(m));
    stampa.FinePiede();
    // The rows set only their size, so bold has to be switched off here or it would carry over
    // into the list.
    c.Bold = false;
}

// Footer and replacement build their keys from the same Segnaposto, the months counting from 1 in
// the key and from 0 in the totals.
void Totali(cMotoreStampa &stampa, const ImportiMensili::Totali &totali)
{
    stampa.SostituisciSegnaposto(Segnaposto.arg(QString()), totali.TestoConteggio());
    for (int m = 0; m < 12; ++m)
        stampa.SostituisciSegnaposto(Segnaposto.arg(m + 1), totali.TestoMese(m));
}

} // namespace

bool StampaImportiMensili(QWidget *proprietario, const FiltroImportiMensili &filtro, const QDate &oggi,
                          const QList<AbbonamentoMensile> &abbonamenti)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(2);
    Colonne(stampa);
    stampa.IniziaDocumento();
    stampa.Carattere().Name = QStringLiteral("Arial");
    Intestazione(stampa, filtro, oggi);
    Piede(stampa);

    if (!stampa.IniziaStampa(QStringLiteral("Importi Periodici"), 10, 10, 1, 1, int(abbonamenti.size())))
        return false;
    stampa.Carattere().Size = 7;
    stampa.RigaSuccessiva();
    stampa.OpzioneAvvio(false);

    const QList<int> colonne = Colonne();
    ImportiMensili::Totali totali;
    // A first code other than 0 differs from this start value and so prints its customer.
    std::optional<qint64> gruppo = 0; // the customer code of the current group
    int fatti = 0;
    for (const AbbonamentoMensile &a : abbonamenti) {
        if (stampa.Interrotta())
            break;
        // Each column first gets an empty text, so cells skipped below, such as the customer's on
        // later lines of a group, are still written as blanks.
        for (int colonna : colonne)
            stampa.ScriviCella(colonna, QString());
        // A subscription without a service writes no line of its own and leaves the group
        // unchanged, so the customer appears on the next line that has one.
        if (ImportiMensili::HaPrestazione(a)) {
            // A subscription without a customer neither prints one nor starts a group.
            if (a.codiceCliente && a.codiceCliente != gruppo) {
                // For codes 12, 12, none, 12, 15 the customer is printed on the first and last
                // lines only: a missing code does not reset the group.
                gruppo = a.codiceCliente;
                stampa.ScriviCella(ColCodice, QString::number(*a.codiceCliente));
                stampa.ScriviCella(ColCliente, a.ragioneSociale.left(34));
                stampa.ScriviCella(ColProvincia, a.provincia);
            }
            const std::array<Currency, 12> importi = ImportiMensili::Importi(a);
            stampa.ScriviCella(ColPrestazione, a.sigla);
            stampa.ScriviCella(ColManuale, a.manuale ? QStringLiteral("(*)") : QString());
            for (int m = 0; m < 12; ++m)
                stampa.ScriviCella(ColGennaio + m, TestiFattura::TestoSemplice(importi[size_t(m)]));
            stampa.ScriviCella(ColNote, a.note.trimmed());
            stampa.RigaSuccessiva();
        }
        // Outside the test above, so subscriptions without a service are passed to the totals too.
        totali.Aggiungi(a);
        // Every subscription's line is followed by an empty one.
        stampa.RigaSuccessiva();
        stampa.ImpostaAvanzamento(++fatti);
        // Done before the cancel test, so a list stopped here still has totals that include the
        // last subscription handled.
        Totali(stampa, totali);
        if (stampa.Interrotta())
            break;
    }
    // Finished and cancelled lists both end here, and both return true: the result only says that
    // the job started.
    stampa.ChiudiStampa();
    return true;
}
