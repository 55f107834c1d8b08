/*
 * Writes, reads and deletes the rows of ImportiDaFatturare. One table, ColonneAddebito, describes
 * the columns: the insert and the plain update take their column list from it, and the rewrite
 * over values read walks it to compare three states of a charge. The plain Registra binds by
 * position, so its SQL text and its bindings have to follow the same order. Checks and writes are
 * separate statements that rely on the caller's transaction, which also bounds the life of the
 * cached VAT rates. RegistraAvviamento builds a start-up charge from the service's data and stores
 * it through the same Registra.
 */
#include "customers/ScritturaAddebiti.h"

#include "common/Connessione.h"
#include "common/ConversioneValori.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/Recordset.h"
#include "common/TipiCampo.h"
#include "common/tqGestioneStringhe.h"
#include "services/mSiglaIva.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;

const QString ScritturaAddebiti::MessaggioEliminazioneFatturata =
    QStringLiteral("Addebito a cliente già fatturato: non può essere eliminato.");

namespace {

const QString OrigineErrori = QStringLiteral("ScritturaAddebiti");

// The sizes of the text fields a charge takes from its codes.
constexpr int DimensioneSiglaPrestazione = 12;
constexpr int DimensioneSiglaIva = 5;
constexpr int DimensioneConto = 8;

// A code for a text field of that size: a longer one is refused as the data
// layer refuses it.
const QString &codice(const QString &valore, int dimensione, const char *campo)
{
    // PerColonna is called only for its refusal, which names the column; its result is not used.
    // The limit itself is accepted: a service code of 12 characters passes, one of 13 does not.
    // What is returned is a reference to the caller's own string, so that string must outlive its
    // use.
    if (valore.size() > dimensione)
        tg::ConversioneValori::PerColonna(valore, TipiCampo::Text, dimensione, QLatin1String(campo));
    return valore;
}

// The columns of a stored charge that a caller writes again, the line's
// first in the order Registra binds them: the caller's Campo that writes
// each (0: every caller's, a column of the line) and its value in one form,
// whether of the caller's charge, of the one it read or of the one stored
// (as Leggi gives it: a Null link 0, the VAT code trimmed), bound as the
// column stores it.
using Valori = const ImportoDaFatturare &;
struct ColonnaAddebito
{
    QString nome;
    unsigned campo = 0;
    // A plain function pointer: the lambdas of the table capture nothing, so each converts to it,
    // and the same function can be applied to the new, the read and the stored charge.
    QVariant (*valore)(Valori) = nullptr;
};

QVariant dataColonna(const QDate &d)
{
    // An invalid date becomes an empty QVariant, so two missing dates compare equal and a cleared
    // period is bound as Null.
    return d.isValid() ? QVariant(d) : QVariant();
}

// The first eleven entries, with campo left at 0, form the line. A column added to them must also
// be bound at the same position by the lambda linea in Registra and needs one more placeholder in
// SqlInserimento. Amounts are compared and bound through grezzo(), and the VAT code through
// SiglaIva, so "4" and "    4" count as the same value here.
const ColonnaAddebito ColonneAddebito[] = {
    {.nome = QStringLiteral("codRubrica"), .valore = [](Valori i) { return QVariant(i.codRubrica); }},
    {.nome = QStringLiteral("codSiglaPrestazione"),
     .valore = [](Valori i) { return QVariant(i.riga.codSiglaPrestazione); }},
    {.nome = QStringLiteral("CodSiglaIva"),
     .valore = [](Valori i) { return QVariant(ScritturaAddebiti::SiglaIva(i.riga.codSiglaIva)); }},
    {.nome = QStringLiteral("CodPianoDeiConti"), .valore = [](Valori i) { return QVariant(i.riga.codPianoDeiConti); }},
    {.nome = QStringLiteral("RigaInFattura"), .valore = [](Valori i) { return QVariant(i.riga.rigaInFattura); }},
    {.nome = QStringLiteral("Importo"), .valore = [](Valori i) { return QVariant(i.riga.importo.grezzo()); }},
    {.nome = QStringLiteral("AliquotaIva"), .valore = [](Valori i) { return QVariant(i.riga.aliquotaIva.grezzo()); }},
    {.nome = QStringLiteral("RichiestaQuantita"),
     .valore = [](Valori i) { return QVariant(qint64(i.riga.richiestaQuantita)); }},
    {.nome = QStringLiteral("Quantita"), .valore = [](Valori i) { return QVariant(i.riga.quantita.grezzo()); }},
    {.nome = QStringLiteral("ImportoUnitario"),
     .valore = [](Valori i) { return QVariant(i.riga.importoUnitario.grezzo()); }},
    {.nome = QStringLiteral("TipoAddebito"), .valore = [](Valori i) { return QVariant(qint64(i.riga.tipoAddebito)); }},
    {.nome = QStringLiteral("IDAbbonamento"),
     .campo = ScritturaAddebiti::Abbonamento,
     .valore = [](Valori i) { return QVariant(qint64(i.riga.idAbbonamento)); }},
    {.nome = QStringLiteral("IDFatturaEmessa"),
     .campo = ScritturaAddebiti::FatturaEmessa,
     .valore = [](Valori i) { return QVariant(qint64(i.idFatturaEmessa)); }},
    {.nome = QStringLiteral("IDFatturaProForma"),
     .campo = ScritturaAddebiti::ProForma,
     .valore = [](Valori i) { return QVariant(qint64(i.riga.idProForma)); }},
    {.nome = QStringLiteral("TipoServizio"),
     .campo = ScritturaAddebiti::Origine,
     .valore = [](Valori i) { return QVariant(qint64(i.riga.tipoServizio)); }},
    {.nome = QStringLiteral("InizioPeriodo"),
     .campo = ScritturaAddebiti::Periodo,
     .valore = [](Valori i) { return dataColonna(i.riga.inizioPeriodo); }},
    {.nome = QStringLiteral("FinePeriodo"),
     .campo = ScritturaAddebiti::Periodo,
     .valore = [](Valori i) { return dataColonna(i.riga.finePeriodo); }},
    {.nome = QStringLiteral("OrdineRighe"),
     .campo = ScritturaAddebiti::Ordine,
     .valore = [](Valori i) { return QVariant(qint64(i.ordineRighe)); }},
};

// The columns of a charge's line, in the order Registra binds them.
const QStringList ColonneLinea = [] {
    // Built when the program starts, from the table above and before SqlInserimento, which joins
    // it. Objects of one source file are initialised in the order they are defined, so these three
    // must keep their order.
    QStringList colonne;
    for (const ColonnaAddebito &c : ColonneAddebito)
        if (c.campo == 0)
            colonne.append(c.nome);
    return colonne;
}();

// Whether the caller's condition holds of the charge as stored, as the
// condition of Registra's statement says; proForma: the pro-forma the
// caller writes the charge for.
bool condizioneValida(const ImportoDaFatturare &registrato, ScritturaAddebiti::Condizione condizione, qint32 proForma)
{
    // A link of 0 means no document. With proForma 7, a charge not invoiced passes when its stored
    // pro-forma is 0 or 7 and fails when it is 9.
    switch (condizione) {
    case ScritturaAddebiti::Condizione::Qualunque:
        return true;
    case ScritturaAddebiti::Condizione::NonFatturata:
        return registrato.idFatturaEmessa == 0;
    case ScritturaAddebiti::Condizione::DellaProForma:
        return registrato.idFatturaEmessa == 0 &&
               (registrato.riga.idProForma == 0 || registrato.riga.idProForma == proForma);
    }
    // Reached only by a value outside the enumeration, which is treated as a condition that does
    // not hold.
    return false;
}

// Nineteen placeholders: eleven for the line, seven for the columns a caller may own and one for
// DataSistema. FlagElimina is the literal 0 and takes no binding.
const QString SqlInserimento =
    QStringLiteral("INSERT INTO ImportiDaFatturare (") + ColonneLinea.join(QStringLiteral(", ")) +
    QStringLiteral(", IDAbbonamento, IDFatturaEmessa, IDFatturaProForma, TipoServizio, InizioPeriodo, FinePeriodo, "
                   "OrdineRighe, DataSistema, FlagElimina) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");

// What a start-up charge takes of the service of that code: its start-up
// amount (an empty one is 0) and its invoice text; nothing when there is no
// such service.
struct Servizio
{
    Currency avviamento;
    QString rigaInFattura;
};

// Shared by RegistraAvviamento and AvviamentoDaOffrire, so the offer and the charge then written
// look at the same amount. An empty result means an unknown service, which is different from a
// service whose amount is 0.
std::optional<Servizio> servizio(const std::shared_ptr<tg::Connessione> &connessione, const QString &sigla)
{
    tg::Recordset rs(connessione,
                     QStringLiteral("SELECT ImportoAvviamento, RigaInFattura FROM Programmi WHERE SiglaProgramma = ?"),
                     {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Servizio{rs[QStringLiteral("ImportoAvviamento")].Importo(), rs[QStringLiteral("RigaInFattura")].Testo()};
}

// The billing mode of a subscription billed once a year (ModalitaFatturazione).
constexpr int ModalitaAnnua = 2;

// The text of the start-up charge of the service whose invoice line is
// riga; annua: of the year anno.
QString rigaAvviamento(const QString &riga, bool annua, int anno)
{
    // For an invoice line "Assistenza" the result is "Assistenza - Quota di avviamento", or
    // "Assistenza - Anno 2024" when annua is set and anno is 2024. When annua is false, anno is
    // ignored.
    return riga +
           (annua ? QStringLiteral(" - Anno ") + QString::number(anno) : QStringLiteral(" - Quota di avviamento"));
}

} // namespace

QString ScritturaAddebiti::DescrizioneTipoServizio(int tipo)
{
    static const char *const mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                       "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    if (tipo == Manuale)
        return QStringLiteral("Manuale");
    // Months count from 1 and the array from 0: 1 gives "Rif. Gen." and 12 reads mesi[11], "Rif.
    // Dic.". The range test keeps the index inside the array.
    if (tipo >= 1 && tipo <= 12)
        return QStringLiteral("Rif. %1.").arg(QLatin1String(mesi[tipo - 1]));
    if (tipo == Avviamento)
        return QStringLiteral("Avviamento");
    return QString();
}

QString ScritturaAddebiti::MessaggioProForma(const QString &numeroDocumento, const QDate &dataDocumento)
{
    return QStringLiteral("Addebito a cliente inserito in fattura pro-forma e non ancora fatturato.\r\n"
                          "Per eliminare tale addebito occorre prima eliminare la fattura pro-forma n. ") +
           numeroDocumento + QStringLiteral(" del ") + DateItaliane::FormatoData(dataDocumento);
}

QString ScritturaAddebiti::MessaggioModificatoDaAltri(const QString &nome, const QString &daRiaprire)
{
    // Both texts go into one call of arg, which replaces the two markers in a single pass. With
    // two chained calls, a "%2" inside a charge's own text would be taken for the second marker.
    return QStringLiteral("L'addebito \"%1\" è stato modificato da un altro utente dopo la lettura (o inserito in una "
                          "fattura pro-forma, o liberato da una fattura pro-forma eliminata). Riaprire %2 e ripetere "
                          "l'operazione.")
        .arg(nome, daRiaprire);
}

QString ScritturaAddebiti::Nome(const RigheRubrica::Addebito &a)
{
    // A text of 60 characters or fewer comes back whole; a longer one is cut with no mark to show
    // it.
    return a.rigaInFattura.left(60);
}

ScritturaAddebiti::ScritturaAddebiti(std::shared_ptr<tg::Connessione> connessione, QDateTime adesso)
    : m_c(std::move(connessione)), m_adesso(std::move(adesso))
{
}

QString ScritturaAddebiti::SiglaIva(const QString &codice)
{
    // Works on a copy, so the caller's string stays as it was whatever AllineaCodice does with its
    // argument.
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, DimensioneSiglaIva);
}

Currency ScritturaAddebiti::AliquotaIva(const QString &siglaIva)
{
    // The cache key is the trimmed code, so "4" and "    4" share one entry and one query. An
    // empty code is cached like the others.
    const QString codice = siglaIva.trimmed();
    auto it = m_aliquote.constFind(codice);
    if (it == m_aliquote.constEnd())
        it = m_aliquote.insert(codice, mSiglaIva::AliquotaSiglaIva(m_c, codice));
    return *it;
}

std::optional<ImportoDaFatturare> ScritturaAddebiti::Leggi(qint32 id)
{
    tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE ID = ?"), {id}, tg::adOpenStatic,
                     tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    // The result serves both as the letto a caller later hands back and as the stored state that
    // the second Registra compares with it. Both sides therefore go through the same conversions,
    // and a difference between them means a changed value.
    ImportoDaFatturare i;
    i.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
    i.idFatturaEmessa = qint32(rs[QStringLiteral("IDFatturaEmessa")].Intero());
    i.ordineRighe = qint32(rs[QStringLiteral("OrdineRighe")].Intero());
    RigheRubrica::Addebito &a = i.riga;
    a.id = qint32(rs[QStringLiteral("ID")].Intero());
    a.idAbbonamento = qint32(rs[QStringLiteral("IDAbbonamento")].Intero());
    a.idProForma = qint32(rs[QStringLiteral("IDFatturaProForma")].Intero());
    a.tipoServizio = qint32(rs[QStringLiteral("TipoServizio")].Intero());
    a.tipoAddebito = qint32(rs[QStringLiteral("TipoAddebito")].Intero());
    a.rigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
    a.codSiglaPrestazione = rs[QStringLiteral("codSiglaPrestazione")].Testo();
    // Trimmed for the callers; SiglaIva aligns it again on writing. The padding really stored is
    // lost here, which is why the second Registra reads the raw column once more.
    a.codSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
    a.codPianoDeiConti = rs[QStringLiteral("CodPianoDeiConti")].Testo();
    a.importo = rs[QStringLiteral("Importo")].Importo();
    a.quantita = rs[QStringLiteral("Quantita")].Importo();
    a.importoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
    a.aliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
    a.inizioPeriodo = rs[QStringLiteral("InizioPeriodo")].Data();
    a.finePeriodo = rs[QStringLiteral("FinePeriodo")].Data();
    a.dataSistema = rs[QStringLiteral("DataSistema")].DataOra();
    a.richiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
    return i;
}

bool ScritturaAddebiti::StessiValori(const RigheRubrica::Addebito &a, const RigheRubrica::Addebito &b)
{
    // The columns of a charge's row as the writer compares them; the
    // charge's customer, invoice and line order, which a window's row does
    // not hold, alike on both sides.
    const ImportoDaFatturare x{.riga = a};
    const ImportoDaFatturare y{.riga = b};
    // The columns that belong to the customer, the invoice and the line order are compared too,
    // but both sides hold the defaults, so they never make a difference. The ID is not in the
    // table and is tested apart.
    return a.id == b.id && std::all_of(std::begin(ColonneAddebito), std::end(ColonneAddebito),
                                       [&](const ColonnaAddebito &c) { return c.valore(x) == c.valore(y); });
}

QString ScritturaAddebiti::RifiutoEliminazione(qint32 id)
{
    // The LEFT JOIN returns the charge even when no pro-forma matches, so a charge without one can
    // be told from a charge that is gone. The extra join condition keeps a link of 0 or Null from
    // matching any pro-forma.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT ImportiDaFatturare.IDFatturaEmessa AS IDFatturaEmessa, "
                                    "FattureProForma.NumeroDocumento AS NumeroDocumento, "
                                    "FattureProForma.DataDocumento AS DataDocumento "
                                    "FROM ImportiDaFatturare LEFT JOIN FattureProForma "
                                    "ON FattureProForma.ID = ImportiDaFatturare.IDFatturaProForma "
                                    "AND ifnull(ImportiDaFatturare.IDFatturaProForma, 0) <> 0 "
                                    "WHERE ImportiDaFatturare.ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return QString();
    // Tested before the pro-forma, so a charge linked to both is refused with the invoice's
    // message.
    if (rs[QStringLiteral("IDFatturaEmessa")].Intero() != 0)
        return MessaggioEliminazioneFatturata;
    // A pro-forma that is gone holds the charge no more.
    if (rs[QStringLiteral("NumeroDocumento")].IsNull())
        return QString();
    return MessaggioProForma(rs[QStringLiteral("NumeroDocumento")].Testo(), rs[QStringLiteral("DataDocumento")].Data());
}

void ScritturaAddebiti::Elimina(qint32 id)
{
    // An empty refusal also covers a charge that no longer exists; the DELETE then removes no row.
    // The check and the DELETE are two statements, and the caller's transaction is what holds them
    // together.
    if (const QString rifiuto = RifiutoEliminazione(id); !rifiuto.isEmpty())
        throw Errore(Rifiutata, rifiuto, OrigineErrori);
    m_c->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE ID = ?"), {id});
}

qint32 ScritturaAddebiti::Registra(const ImportoDaFatturare &importo, const Regole &regole)
{
    const RigheRubrica::Addebito &a = importo.riga;
    const QString siglaIva = SiglaIva(a.codSiglaIva);
    // The code's rate is looked up only when the rules do not take the line's own, so a document's
    // line costs no query here.
    const Currency aliquotaIva = regole.aliquotaDellaRiga ? a.aliquotaIva : AliquotaIva(siglaIva);
    // Binds the eleven line values in the order of ColonneLinea, for the insert and the update
    // alike. The length checks run while binding, before Esegui, so a code that is too long stops
    // the save with nothing written.
    const auto linea = [&](tg::Scrittura &w) {
        w << importo.codRubrica << codice(a.codSiglaPrestazione, DimensioneSiglaPrestazione, "codSiglaPrestazione")
          << codice(siglaIva, DimensioneSiglaIva, "CodSiglaIva")
          << codice(a.codPianoDeiConti, DimensioneConto, "CodPianoDeiConti") << a.rigaInFattura << a.importo
          << aliquotaIva << qint64(a.richiestaQuantita) << a.quantita << a.importoUnitario << qint64(a.tipoAddebito);
    };

    // A new row stores every column whatever regole.campi says, and the condition is not looked
    // at; of the rules only the choice of rate counts.
    if (a.id == 0) {
        tg::Scrittura w(*m_c, SqlInserimento);
        linea(w);
        w << qint64(a.idAbbonamento) << qint64(importo.idFatturaEmessa) << qint64(a.idProForma)
          << qint64(a.tipoServizio) << a.inizioPeriodo << a.finePeriodo << qint64(importo.ordineRighe)
          << (a.dataSistema.isValid() ? a.dataSistema : m_adesso);
        w.Esegui();
        return qint32(w.UltimoId());
    }

    // The caller's own columns, each bound after the line's.
    QString sql = QStringLiteral("UPDATE ImportiDaFatturare SET ") + ColonneLinea.join(QStringLiteral(" = ?, ")) +
                  QStringLiteral(" = ?");
    // Adds the column to the SET list when the caller owns it and reports whether it did, so the
    // binding below can follow the same choice. The calls here and the bindings after linea(w)
    // must stay in one order: a swap would store a value in another column with no error.
    const auto proprio = [&](Campo campo, const char *colonna) {
        if (regole.campi & campo)
            sql += QStringLiteral(", ") + QLatin1String(colonna) + QStringLiteral(" = ?");
        return (regole.campi & campo) != 0;
    };
    const bool abbonamento = proprio(Abbonamento, "IDAbbonamento");
    const bool fattura = proprio(FatturaEmessa, "IDFatturaEmessa");
    const bool proForma = proprio(ProForma, "IDFatturaProForma");
    const bool origine = proprio(Origine, "TipoServizio");
    const bool periodo = proprio(Periodo, "InizioPeriodo");
    // One flag stands for two columns, so the start and the end of a period are always written
    // together.
    if (periodo)
        sql += QStringLiteral(", FinePeriodo = ?");
    const bool ordine = proprio(Ordine, "OrdineRighe");
    if (regole.campi & Segno)
        sql += QStringLiteral(", FlagElimina = 0");
    sql += QStringLiteral(" WHERE ID = ?");
    // The condition goes into the WHERE, so the test and the write are one statement. It sees the
    // row as it was before the SET, so a charge just being linked to pro-forma 7 is judged by its
    // old link: 0 or 7 is accepted, 9 leaves the row alone.
    switch (regole.condizione) {
    case Condizione::Qualunque:
        break;
    case Condizione::NonFatturata:
        sql += QStringLiteral(" AND ifnull(IDFatturaEmessa, 0) = 0");
        break;
    case Condizione::DellaProForma:
        sql += QStringLiteral(" AND ifnull(IDFatturaEmessa, 0) = 0 AND ifnull(IDFatturaProForma, 0) IN (0, ?)");
        break;
    }
    tg::Scrittura w(*m_c, sql);
    linea(w);
    if (abbonamento)
        w << qint64(a.idAbbonamento);
    if (fattura)
        w << qint64(importo.idFatturaEmessa);
    if (proForma)
        w << qint64(a.idProForma);
    if (origine)
        w << qint64(a.tipoServizio);
    if (periodo)
        w << a.inizioPeriodo << a.finePeriodo;
    if (ordine)
        w << qint64(importo.ordineRighe);
    // The ID is the first placeholder of the WHERE, and the pro-forma, when the condition has one,
    // the second; both come after all the SET values.
    w << qint64(a.id);
    if (regole.condizione == Condizione::DellaProForma)
        w << qint64(a.idProForma);
    w.Esegui();
    // SQLite counts the rows the last statement matched, even when their values stay the same, so
    // saving an unchanged charge still returns its ID. The count belongs to the connection, so no
    // other write may come between Esegui and this line.
    return sqlite3_changes(m_c->Handle()) > 0 ? a.id : 0;
}

ScritturaAddebiti::Riscrittura ScritturaAddebiti::Registra(const ImportoDaFatturare &importo,
                                                           const ImportoDaFatturare &letto, const Regole &regole)
{
    const qint32 id = importo.riga.id;
    // An ID of 0 would be a new charge, and two different IDs would compare unrelated rows; both
    // are caller errors and throw instead of giving a Riscrittura.
    if (id == 0 || letto.riga.id != id)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("L'addebito da registrare non è quello letto."),
                     OrigineErrori);
    const RigheRubrica::Addebito &a = importo.riga;
    // Called only to refuse codes that are too long. This path does not use linea, so without
    // these lines the lengths would go unchecked. They run before the charge is read and also
    // cover codes the caller did not change.
    codice(a.codSiglaPrestazione, DimensioneSiglaPrestazione, "codSiglaPrestazione");
    codice(SiglaIva(a.codSiglaIva), DimensioneSiglaIva, "CodSiglaIva");
    codice(a.codPianoDeiConti, DimensioneConto, "CodPianoDeiConti");
    ImportoDaFatturare nuovo = importo;
    // The rate to be written must be in nuovo before the comparison below. If the charge was read
    // with 20 and its code now gives 22, the rate counts as changed by this save and is written,
    // even when the user touched nothing else.
    nuovo.riga.aliquotaIva = regole.aliquotaDellaRiga ? a.aliquotaIva : AliquotaIva(SiglaIva(a.codSiglaIva));

    const std::optional<ImportoDaFatturare> registrato = Leggi(id);
    if (!registrato)
        return Riscrittura::Eliminata;
    // Comes before the comparison of links, so under NonFatturata a charge invoiced in the
    // meantime is reported as FuoriCondizione and not as ModificataDaAltri.
    if (!condizioneValida(*registrato, regole.condizione, a.idProForma))
        return Riscrittura::FuoriCondizione;
    // Put into a document or taken out of one since it was read: the
    // document's totals were made of the charge as it is stored now.
    if (registrato->idFatturaEmessa != letto.idFatturaEmessa || registrato->riga.idProForma != letto.riga.idProForma)
        return Riscrittura::ModificataDaAltri;

    QStringList colonne;
    QVariantList valori;
    // Compares three values per column. Read 100, new 120, stored 100: written. Stored 120
    // already: skipped. Stored 110: a conflict. Read 100, new 100, stored 110: the other change
    // stays. Columns are only collected in this loop, so returning halfway leaves the row
    // untouched.
    for (const ColonnaAddebito &c : ColonneAddebito) {
        if (c.campo != 0 && !(regole.campi & c.campo))
            continue;
        const QVariant valore = c.valore(nuovo);
        const QVariant memorizzato = c.valore(*registrato);
        if (valore == c.valore(letto) || valore == memorizzato)
            continue;
        if (memorizzato != c.valore(letto))
            return Riscrittura::ModificataDaAltri;
        colonne.append(c.nome);
        valori.append(valore);
    }
    // The same code stored as an earlier version wrote it ("4" for "    4").
    const QString siglaIva = SiglaIva(a.codSiglaIva);
    // The loop compares aligned codes and cannot see a difference in padding alone. The column is
    // added only when the loop did not take it, the stored code is the one being saved and the raw
    // text differs; if another PC changed the code, it is left alone. The query runs only when the
    // first two tests pass.
    if (!colonne.contains(QStringLiteral("CodSiglaIva")) && SiglaIva(registrato->riga.codSiglaIva) == siglaIva &&
        m_c->Valore(QStringLiteral("SELECT CodSiglaIva FROM ImportiDaFatturare WHERE ID = ?"), {id}).toString() !=
            siglaIva) {
        colonne.append(QStringLiteral("CodSiglaIva"));
        valori.append(siglaIva);
    }
    // FlagElimina is added without a comparison, so a save with Segno clears the mark even when no
    // other column changed.
    if (regole.campi & Segno)
        colonne.append(QStringLiteral("FlagElimina"));
    // Without this return an empty list would give an UPDATE with no column name in its SET.
    if (colonne.isEmpty())
        return Riscrittura::Scritta;
    // The 0 goes in at the same place as FlagElimina in colonne, last of all; names and values are
    // matched by position, and the ID follows for the WHERE.
    if (regole.campi & Segno)
        valori.append(qint64(0));
    valori.append(id);
    // The WHERE holds only the ID, since the condition and the links were tested on the row just
    // read. This depends on the caller's transaction covering both the reading and the write.
    m_c->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET ") + colonne.join(QStringLiteral(" = ?, ")) +
                    QStringLiteral(" = ? WHERE ID = ?"),
                valori);
    return Riscrittura::Scritta;
}

std::optional<qint32> ScritturaAddebiti::RegistraAvviamento(qint64 codRubrica, const QString &sigla,
                                                            qint32 idAbbonamento, int modalita, RegolaAvviamento regola)
{
    const std::optional<Servizio> prestazione = servizio(m_c, sigla);
    // Stops before anything is written, so the caller can tell an unknown service from a stored
    // charge, whose ID is returned.
    if (!prestazione)
        return std::nullopt;
    // Both must hold: the caller's rule and a subscription billed once a year. With the rule Quota
    // the billing mode has no effect.
    const bool annua = regola == RegolaAvviamento::AnnoSeAnnua && modalita == ModalitaAnnua;
    const QDate oggi = m_adesso.date();
    ImportoDaFatturare importo;
    importo.codRubrica = codRubrica;
    RigheRubrica::Addebito &a = importo.riga;
    a.idAbbonamento = idAbbonamento;
    a.codSiglaPrestazione = sigla;
    a.tipoServizio = Avviamento;
    a.tipoAddebito = 0;
    a.rigaInFattura = rigaAvviamento(prestazione->rigaInFattura, annua, oggi.year());
    a.importo = prestazione->avviamento;
    a.codSiglaIva = mSiglaIva::SiglaIvaPrestazione(m_c, sigla, QString());
    a.codPianoDeiConti = mSiglaIva::ContoRicavoPrestazione(m_c, sigla);
    // If the writer's day is 10 March, the period runs from 10 March to 31 December of that year.
    // Otherwise both dates stay unset.
    if (annua) {
        a.inizioPeriodo = oggi;
        a.finePeriodo = QDate(oggi.year(), 12, 31);
    }
    // The charge has no ID, so this inserts a row. The default rules take the rate from the VAT
    // code just set, and with no DataSistema given the row gets the writer's time.
    return Registra(importo, {});
}

bool ScritturaAddebiti::AvviamentoDaOffrire(const std::shared_ptr<tg::Connessione> &connessione, const QString &sigla)
{
    const std::optional<Servizio> prestazione = servizio(connessione, sigla);
    // The missing service is tested first, which also keeps the amount from being read out of an
    // empty result.
    return !prestazione || !prestazione->avviamento.isZero();
}
