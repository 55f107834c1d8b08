/*
 * Prints the register of collected documents and exports the same rows. The Colonne table drives
 * the column layout, the headings and the export. Intestazione and Piede are recorded before the
 * job starts; Corpo then writes the rows, keeping general totals for the footer and, when grouping
 * by customer, a second set for the current group. Numbered placeholders link the footer to the
 * general totals.
 */
#include "collections/StampaRegistroIncassati.h"

#include "platform/cMotoreStampa.h"

#include <array>

namespace StampaRegistroIncassati {

namespace {

using namespace ElencoPeriodo;

constexpr int Importi = 7;
using Totali = std::array<Currency, Importi>;

// Alignment codes of the print job.
enum : int { Spazi = 0, Sinistra = 1, Destra = 2, Centrata = 3, CentroPagina = 6 };
// Export kinds of the job.
enum : int { EsportaTesto = 0, EsportaImporto = 3, EsportaData = 4, EsportaNumero = 5 };

// The right edges in XTotali follow from x plus larghezza: column 4 gives 117 + 23 = 140. Moving
// or widening a column from 4 to 10 needs the same change there, and a new column also needs the
// fixed bound of the heading loop in Intestazione changed.
const struct
{
    int colonna;
    double x, larghezza;
    int allineamento;
    const char *intestazione;
    int tipo;
    const char *esportazione;
} Colonne[] = {
    {1, 15, 15, Sinistra, "NUM. DOC.", EsportaNumero, "Numero Documento"},
    {2, 32, 19, Centrata, "DATA DOC.", EsportaData, "Data Documento"},
    {3, 53, 63, Sinistra, "CLIENTE", EsportaTesto, "Cliente"},
    {4, 117, 23, Destra, "IMPONIBILE", EsportaImporto, "Imponibile"},
    {5, 141, 23, Destra, "IVA", EsportaImporto, "Iva"},
    {6, 165, 23, Destra, "ALTRI ADDEB.", EsportaImporto, "Altri addebiti"},
    {7, 189, 23, Destra, "RIT. ACC.", EsportaImporto, "Ritenuta acconto"},
    {8, 213, 23, Destra, "TOTALE", EsportaImporto, "Totale"},
    {9, 237, 23, Destra, "INCASSATO", EsportaImporto, "Incassato"},
    {10, 261, 23, Destra, "DIFFERENZA", EsportaImporto, "Differenza"},
};

// The right edges of columns 4 to 10, where the footer's totals end.
const double XTotali[Importi] = {140, 164, 188, 212, 236, 260, 284};

// n goes from 1 to 7, one above the index in the totals: the amount at index 0 fills
// "(.TOTALE1.)".
QString Segnaposto(int n)
{
    return QStringLiteral("(.TOTALE%1.)").arg(n);
}

void Carattere(cMotoreStampa &stampa, double dimensione, bool grassetto)
{
    stampa.Carattere().Size = dimensione;
    stampa.Carattere().Bold = grassetto;
}

void Intestazione(cMotoreStampa &stampa, const IntestazioneRegistro &i)
{
    stampa.IniziaIntestazione();
    stampa.Riquadro(15, 26, 290, 26, 0, 0, 1, 0, 1, 0);
    Carattere(stampa, 7, false);
    stampa.ScriviTesto(Data(i.oggi), Sinistra, 5, 15);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 5, 285, true);
    Carattere(stampa, 15, true);
    // The qualifier is needed: in this namespace the plain name finds the local Titolo(), which
    // takes no arguments and hides the one of ElencoPeriodo.
    stampa.ScriviTesto(ElencoPeriodo::Titolo(Titolo(), i.dal, i.al), CentroPagina, 10, 0);
    stampa.RigaSuccessiva();
    stampa.Carattere().Size = 8;
    // The first heading is placed by hand, at the left edge of column 1; the other nine follow as
    // cells.
    stampa.ScriviTesto(QString::fromUtf8(Colonne[0].intestazione), Sinistra, 23, 15);
    for (int c = 1; c < 10; ++c)
        stampa.ScriviCella(Colonne[c].colonna, QString::fromUtf8(Colonne[c].intestazione));
    stampa.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0);
    stampa.RigaSuccessiva();
    stampa.FineIntestazione();
}

void Piede(cMotoreStampa &stampa)
{
    stampa.IniziaPiede();
    Carattere(stampa, 9, true);
    stampa.ScriviTesto(QStringLiteral("Totali"), Sinistra, 0, 100);
    for (int n = 1; n <= Importi; ++n)
        stampa.ScriviTesto(Segnaposto(n), Destra, 0, XTotali[n - 1]);
    stampa.FinePiede();
}

// The bold line of a customer's totals, on a line of its own.
void TotaliCliente(cMotoreStampa &stampa, const Totali &totali)
{
    stampa.Carattere().Bold = true;
    stampa.ScriviCella(1, QString());
    stampa.ScriviCella(2, QString());
    stampa.ScriviCella(3, QStringLiteral("Totali cliente"));
    for (int n = 0; n < Importi; ++n)
        stampa.ScriviCella(4 + n, Importo(totali[size_t(n)]));
    stampa.RigaSuccessiva();
    // Back to normal weight for the next row, since Corpo sets it just once, before the loop.
    stampa.Carattere().Bold = false;
}

void Corpo(cMotoreStampa &stampa, const IntestazioneRegistro &i, const QList<DocumentoIncassato> &righe)
{
    QStringList intestazioni;
    for (const auto &c : Colonne)
        intestazioni << QString::fromUtf8(c.esportazione);
    Esportazione esportazione(stampa, intestazioni);
    Totali generali{};
    Totali cliente{};
    int righeCliente = 0;
    qint64 codice = 0;
    int fatte = 0;
    bool interrotta = false;
    // The rows start where the engine puts the body, under the page header.
    stampa.Carattere().Bold = false;
    for (const DocumentoIncassato &d : righe) {
        // An interrupted job may leave the group incomplete, so the flag also holds back the last
        // totals line after the loop.
        interrotta = stampa.Interrotta();
        if (interrotta)
            break;
        const auto importi = d.Importi();
        // The old group closes before the new row is added, or the row would count for the wrong
        // customer. Codes 7, 7, 9 give a totals line after the second row, while the 9, with one
        // row, gets none. The rows must come grouped: a code that returns later opens a new group.
        if (i.perCliente) {
            // A group is one customer code, also where two customers share a name.
            if (righeCliente > 0 && d.codRubrica != codice) {
                if (righeCliente > 1)
                    TotaliCliente(stampa, cliente);
                cliente = {};
                righeCliente = 0;
                stampa.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0, true);
            }
            for (int n = 0; n < Importi; ++n)
                cliente[size_t(n)] += importi[size_t(n)];
            codice = d.codRubrica;
            ++righeCliente;
        }
        const QString data = Data(d.data);
        stampa.ScriviCella(1, d.numero);
        stampa.ScriviCella(2, data);
        stampa.ScriviCella(3, d.ragioneSociale);
        // The export repeats the row in the order of the headings taken from Colonne, with the
        // amounts formatted by ImportoEsportazione instead of Importo.
        QStringList celle{d.numero, data, d.ragioneSociale};
        for (int n = 0; n < Importi; ++n) {
            stampa.ScriviCella(4 + n, Importo(importi[size_t(n)]));
            generali[size_t(n)] += importi[size_t(n)];
            celle << ImportoEsportazione(importi[size_t(n)]);
        }
        stampa.RigaSuccessiva();
        esportazione.Riga(celle);
        stampa.ImpostaAvanzamento(++fatte);
        // Replaced after each row, so the footer carries the sums from the start of the register,
        // not those of the page alone.
        for (int n = 1; n <= Importi; ++n)
            stampa.SostituisciSegnaposto(Segnaposto(n), Importo(generali[size_t(n - 1)]));
    }
    // The last customer's totals after its last row.
    if (i.perCliente && !interrotta && righeCliente > 1)
        TotaliCliente(stampa, cliente);
}

} // namespace

QString Didascalia()
{
    return QStringLiteral("Registro Documenti Incassati");
}

QString Titolo()
{
    return QStringLiteral("Registro documenti incassati");
}

bool Stampa(QWidget *proprietario, const IntestazioneRegistro &intestazione, const QList<DocumentoIncassato> &righe)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(2);
    stampa.EsportazioneAttiva(true);
    stampa.TitoloDocumento(TitoloDocumento(Didascalia(), intestazione.codiceAzienda));
    // Defined before Intestazione, which writes its headings by column number.
    for (const auto &c : Colonne)
        stampa.DefinisciColonna(c.colonna, c.x, c.larghezza, c.allineamento);
    stampa.IniziaDocumento();
    Intestazione(stampa, intestazione);
    Piede(stampa);
    stampa.Carattere().Size = 9;
    for (const auto &c : Colonne)
        stampa.DefinisciColonnaEsportazione(c.colonna, 0, 0, c.tipo);
    // When the job does not start, no row is written and ChiudiStampa is not called.
    if (!stampa.IniziaStampa(Titolo(), -999, 15, 0, 0, int(righe.size())))
        return false;
    Corpo(stampa, intestazione, righe);
    stampa.ChiudiStampa();
    return true;
}

} // namespace StampaRegistroIncassati
