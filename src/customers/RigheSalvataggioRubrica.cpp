/*
 * Turns the cells of the customer card's grids into the rows to save, and writes the IDs given by
 * the save back into the cells. Each reader walks the grid from row 1 and fetches cells by column
 * key through the small helpers, which convert text, numbers, flags and dates. A date that cannot
 * be read throws, so the caller gets no partial list. ScriviEsito closes the circle: the next
 * reading of the same grids finds the stored IDs.
 */
#include "customers/RigheSalvataggioRubrica.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "customers/GriglieRubrica.h"
#include "framework/GrigliaRighe.h"

namespace RigheSalvataggioRubrica {

namespace {

const QString Origine = QStringLiteral("RigheSalvataggioRubrica");

// Column keys in calendar order: the position is also the index in mesi, so "Marzo", at 2, fills
// mesi[2].
const char *const ChiaviMesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                  "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// The list's name in the message of a date that is not one.
QString nomeLista(const GrigliaRighe &g)
{
    // The grid is recognised by a column that it has; one with none of the three keys tested is
    // named as the charges.
    if (g.EsisteColonna(QStringLiteral("Ubicazione")))
        return QStringLiteral("Sedi");
    if (g.EsisteColonna(QStringLiteral("CognomeNome")))
        return QStringLiteral("Responsabili");
    if (g.EsisteColonna(QStringLiteral("MesiFatturazione")))
        return QStringLiteral("Prestazioni Periodiche");
    return QStringLiteral("Addebiti da fatturare");
}

QString testo(const GrigliaRighe &g, int riga, const char *chiave)
{
    return g.TestoCella(riga, QLatin1String(chiave));
}

int intero(const GrigliaRighe &g, int riga, const char *chiave)
{
    // Takes the cell's numeric value, not its text, and drops decimals.
    return int(g.ValoreCella(riga, QLatin1String(chiave)).parteIntera());
}

Currency valore(const GrigliaRighe &g, int riga, const char *chiave)
{
    return g.ValoreCella(riga, QLatin1String(chiave));
}

bool flag(const GrigliaRighe &g, int riga, const char *chiave)
{
    return GriglieRubrica::LeggiFlag(g, riga, QLatin1String(chiave));
}

QDate data(const GrigliaRighe &g, int riga, const char *chiave)
{
    const QString t = testo(g, riga, chiave).trimmed();
    // A blank cell, or one with just spaces, is a missing date and no error.
    if (t.isEmpty())
        return QDate();
    const QDate d = DateItaliane::LeggiData(t);
    if (!d.isValid())
        throw Errore(
            CodiciErrore::TipoNonCorrispondente,
            QStringLiteral("La data \"%1\" della riga %2 di \"%3\" non è valida.").arg(t).arg(riga).arg(nomeLista(g)),
            Origine);
    return d;
}

// Rows with ID 0 are skipped, so a position in the result is not a grid row: cells 7, 0, 9 give 7,
// 9.
std::vector<qint32> ids(const GrigliaRighe &g, const char *chiave)
{
    std::vector<qint32> v;
    for (int r = 1; r <= g.Righe(); ++r)
        if (const int id = intero(g, r, chiave); id != 0)
            v.push_back(id);
    return v;
}

void scriviId(GrigliaRighe &g, int riga, const QString &chiave, qint32 id)
{
    // The ID goes in twice, as text and as value: intero reads the value, so text alone would not
    // be enough for ids and the readers to find it.
    g.ImpostaCella(riga, chiave, QString::number(id), GrigliaRighe::Sinistra, Currency::daUnita(id));
}

} // namespace

std::vector<ClienteDaSalvare::Sede> Sedi(const GrigliaRighe &g)
{
    std::vector<ClienteDaSalvare::Sede> v;
    for (int r = 1; r <= g.Righe(); ++r) {
        ClienteDaSalvare::Sede s;
        s.tipo = intero(g, r, "TipoSede");
        s.indirizzo = testo(g, r, "Indirizzo");
        s.cap = testo(g, r, "CAP");
        s.comune = testo(g, r, "Comune");
        s.provincia = testo(g, r, "Provincia");
        s.telefono = testo(g, r, "Telefono");
        s.fax = testo(g, r, "Fax");
        // This flag is kept as text: only an exact "Sì", accent included, counts as true, while
        // the other lists' flags go through LeggiFlag.
        s.recapitoPostale = testo(g, r, "Recapito") == QStringLiteral("Sì");
        s.nazione = testo(g, r, "Nazione");
        v.push_back(s);
    }
    return v;
}

std::vector<ClienteDaSalvare::Persona> Persone(const GrigliaRighe &g)
{
    std::vector<ClienteDaSalvare::Persona> v;
    for (int r = 1; r <= g.Righe(); ++r) {
        ClienteDaSalvare::Persona p;
        p.tipo = intero(g, r, "Mansione");
        p.telefono = testo(g, r, "Telefono");
        p.cognome = testo(g, r, "Cognome");
        p.nome = testo(g, r, "Nome");
        p.sesso = testo(g, r, "Sesso");
        // An unreadable date leaves the function here, and the persons already gathered are
        // dropped with it.
        p.dataNascita = data(g, r, "DataNascita");
        p.comuneNascita = testo(g, r, "ComuneNascita");
        p.provinciaNascita = testo(g, r, "ProvinciaNascita");
        p.codiceFiscale = testo(g, r, "CodiceFiscale");
        p.email = testo(g, r, "EMail");
        v.push_back(p);
    }
    return v;
}

std::vector<ClienteDaSalvare::Prestazione> Prestazioni(const GrigliaRighe &g)
{
    std::vector<ClienteDaSalvare::Prestazione> v;
    for (int r = 1; r <= g.Righe(); ++r) {
        ClienteDaSalvare::Prestazione p;
        p.id = intero(g, r, "IdAbbonamento");
        p.sigla = testo(g, r, "Sigla");
        p.dataFine = data(g, r, "DataFine");
        p.note = testo(g, r, "Note");
        p.dataAvviamento = data(g, r, "DataAvviamento");
        p.dataInizio = data(g, r, "DataInizio");
        for (int m = 0; m < 12; ++m)
            p.mesi[size_t(m)] = valore(g, r, ChiaviMesi[m]);
        p.importiManuali = flag(g, r, "ImportiManuali");
        p.modalita = intero(g, r, "ModalitaFatturazione");
        v.push_back(p);
    }
    return v;
}

// Gives grid row numbers, from 1, not indexes: the service of row r is element r - 1 of what
// Prestazioni returns for the same grid.
std::vector<int> PrestazioniNuove(const GrigliaRighe &g)
{
    std::vector<int> v;
    for (int r = 1; r <= g.Righe(); ++r)
        if (flag(g, r, "NuovoAbbonamento"))
            v.push_back(r);
    return v;
}

std::vector<ClienteDaSalvare::Addebito> Addebiti(const GrigliaRighe &g)
{
    std::vector<ClienteDaSalvare::Addebito> v;
    for (int r = 1; r <= g.Righe(); ++r) {
        ClienteDaSalvare::Addebito a;
        a.id = intero(g, r, "IDImportoDaFatturare");
        // The ID of the service that the charge belongs to; the charge's own is
        // IDImportoDaFatturare, read above.
        a.idAbbonamento = intero(g, r, "IDAbbonamento");
        a.idProForma = intero(g, r, "IDProForma");
        a.tipoServizio = intero(g, r, "TipoServizio");
        a.tipoAddebito = intero(g, r, "TipoAddebito");
        a.rigaInFattura = testo(g, r, "Descrizione");
        a.codSiglaPrestazione = testo(g, r, "codSiglaPrestazione");
        a.codSiglaIva = testo(g, r, "codSiglaIva");
        a.codPianoDeiConti = testo(g, r, "codPianoDeiConti");
        a.importo = valore(g, r, "Importo");
        a.quantita = valore(g, r, "Quantita");
        a.importoUnitario = valore(g, r, "ImportoUnitario");
        a.aliquotaIva = valore(g, r, "AliquotaIva");
        a.inizioPeriodo = data(g, r, "InizioPeriodo");
        a.finePeriodo = data(g, r, "FinePeriodo");
        // The cell gives a day without a time, so the moment is set to midnight. With an empty
        // cell dataSistema keeps its initial value.
        if (const QDate giorno = data(g, r, "DataSistema"); giorno.isValid())
            a.dataSistema = QDateTime(giorno, QTime(0, 0));
        a.richiestaQuantita = flag(g, r, "RichiestaQuantita");
        v.push_back(a);
    }
    return v;
}

std::vector<ClienteDaSalvare::Allegato> Allegati(const GrigliaRighe &g)
{
    std::vector<ClienteDaSalvare::Allegato> v;
    // The four texts are matched by position, so their order must follow that of
    // ClienteDaSalvare::Allegato; two of them swapped would still compile.
    for (int r = 1; r <= g.Righe(); ++r)
        v.push_back({testo(g, r, "NomeFile"), testo(g, r, "Note"), testo(g, r, "EstensioneFile"),
                     testo(g, r, "NomeFileImportato")});
    return v;
}

std::vector<qint32> IdPrestazioni(const GrigliaRighe &g)
{
    return ids(g, "IdAbbonamento");
}

std::vector<qint32> IdAddebiti(const GrigliaRighe &g)
{
    return ids(g, "IDImportoDaFatturare");
}

void ScriviEsito(GrigliaRighe &prestazioni, GrigliaRighe &addebiti, const EsitoSalvataggioRubrica &esito)
{
    // IDs are matched by position, row r with element r - 1, so they are taken only when there is
    // one for each row. With 3 rows and 2 IDs this grid stays as it is, and the charges are still
    // tried below.
    if (size_t(prestazioni.Righe()) == esito.idPrestazioni.size())
        for (int r = 1; r <= prestazioni.Righe(); ++r) {
            scriviId(prestazioni, r, QStringLiteral("IdAbbonamento"), esito.idPrestazioni[size_t(r - 1)]);
            // Clears the flag that PrestazioniNuove looks for, so a second save does not list the
            // service as new.
            GriglieRubrica::ScriviFlag(prestazioni, r, QStringLiteral("NuovoAbbonamento"), false);
        }
    if (size_t(addebiti.Righe()) == esito.idAddebiti.size())
        for (int r = 1; r <= addebiti.Righe(); ++r)
            scriviId(addebiti, r, QStringLiteral("IDImportoDaFatturare"), esito.idAddebiti[size_t(r - 1)]);
}

} // namespace RigheSalvataggioRubrica
