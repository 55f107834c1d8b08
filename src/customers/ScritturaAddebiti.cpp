#include "customers/ScritturaAddebiti.h"

#include "common/Connessione.h"
#include "common/ConversioneValori.h"
#include "common/Recordset.h"
#include "common/TipiCampo.h"
#include "common/tqGestioneStringhe.h"
#include "services/mSiglaIva.h"

#include <QStringList>

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;

namespace {

// The sizes of the text fields a charge takes from its codes.
constexpr int DimensioneSiglaPrestazione = 12;
constexpr int DimensioneSiglaIva = 5;
constexpr int DimensioneConto = 8;

QVariant testo(const QString &valore, int dimensione, const char *campo)
{
    return tg::ConversioneValori::PerColonna(valore, TipiCampo::Text, dimensione, QLatin1String(campo));
}

// A date, Null when not given.
QVariant facoltativa(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The columns of a charge's line, in the order Registra binds them.
const QStringList ColonneLinea = {
    QStringLiteral("codRubrica"),       QStringLiteral("codSiglaPrestazione"), QStringLiteral("CodSiglaIva"),
    QStringLiteral("CodPianoDeiConti"), QStringLiteral("RigaInFattura"),       QStringLiteral("Importo"),
    QStringLiteral("AliquotaIva"),      QStringLiteral("RichiestaQuantita"),   QStringLiteral("Quantita"),
    QStringLiteral("ImportoUnitario"),  QStringLiteral("TipoAddebito")};

} // namespace

QString ScritturaAddebiti::DescrizioneTipoServizio(int tipo)
{
    static const char *const mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                       "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    if (tipo == Manuale)
        return QStringLiteral("Manuale");
    if (tipo >= 1 && tipo <= 12)
        return QStringLiteral("Rif. %1.").arg(QLatin1String(mesi[tipo - 1]));
    if (tipo == Avviamento)
        return QStringLiteral("Avviamento");
    return QString();
}

ScritturaAddebiti::ScritturaAddebiti(std::shared_ptr<tg::Connessione> connessione, QDateTime adesso)
    : m_c(std::move(connessione)), m_adesso(std::move(adesso))
{
}

QString ScritturaAddebiti::SiglaIva(const QString &codice)
{
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, DimensioneSiglaIva);
}

Currency ScritturaAddebiti::AliquotaIva(const QString &siglaIva)
{
    const QString codice = siglaIva.trimmed();
    auto it = m_aliquote.constFind(codice);
    if (it == m_aliquote.constEnd())
        it = m_aliquote.insert(codice, mSiglaIva::AliquotaSiglaIva(m_c, codice));
    return *it;
}

qint32 ScritturaAddebiti::Registra(const ImportoDaFatturare &importo, const Regole &regole)
{
    const RigheRubrica::Addebito &a = importo.riga;
    const QString siglaIva = SiglaIva(a.codSiglaIva);
    const Currency aliquotaIva = regole.lineaDocumento ? a.aliquotaIva : AliquotaIva(siglaIva);
    QVariantList linea = {importo.codRubrica,
                          testo(a.codSiglaPrestazione, DimensioneSiglaPrestazione, "codSiglaPrestazione"),
                          testo(siglaIva, DimensioneSiglaIva, "CodSiglaIva"),
                          testo(a.codPianoDeiConti, DimensioneConto, "CodPianoDeiConti"),
                          a.rigaInFattura,
                          a.importo.comeVariant(),
                          aliquotaIva.comeVariant(),
                          a.richiestaQuantita,
                          a.quantita.comeVariant(),
                          a.importoUnitario.comeVariant(),
                          a.tipoAddebito};

    if (a.id == 0) {
        static const QString sql =
            QStringLiteral("INSERT INTO ImportiDaFatturare (") + ColonneLinea.join(QStringLiteral(", ")) +
            QStringLiteral(", IDAbbonamento, IDFatturaEmessa, IDFatturaProForma, TipoServizio, InizioPeriodo, "
                           "FinePeriodo, OrdineRighe, DataSistema, FlagElimina) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        linea << a.idAbbonamento << importo.idFatturaEmessa << a.idProForma << a.tipoServizio
              << facoltativa(a.inizioPeriodo) << facoltativa(a.finePeriodo) << importo.ordineRighe
              << (a.dataSistema.isValid() ? a.dataSistema : m_adesso);
        m_c->Esegui(sql, linea);
        return qint32(sqlite3_last_insert_rowid(m_c->Handle()));
    }

    QStringList assegnazioni;
    for (const QString &c : ColonneLinea)
        assegnazioni << c + QStringLiteral(" = ?");
    const auto proprio = [&](Campo campo, const char *colonna, const QVariant &valore) {
        if (regole.campi & campo) {
            assegnazioni << QLatin1String(colonna) + QStringLiteral(" = ?");
            linea << valore;
        }
    };
    proprio(Abbonamento, "IDAbbonamento", a.idAbbonamento);
    proprio(FatturaEmessa, "IDFatturaEmessa", importo.idFatturaEmessa);
    proprio(ProForma, "IDFatturaProForma", a.idProForma);
    proprio(Origine, "TipoServizio", a.tipoServizio);
    proprio(Periodo, "InizioPeriodo", facoltativa(a.inizioPeriodo));
    proprio(Periodo, "FinePeriodo", facoltativa(a.finePeriodo));
    proprio(Ordine, "OrdineRighe", importo.ordineRighe);
    proprio(Segno, "FlagElimina", false);
    QString sql = QStringLiteral("UPDATE ImportiDaFatturare SET ") + assegnazioni.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ID = ?");
    linea << a.id;
    switch (regole.condizione) {
    case Condizione::Qualunque:
        break;
    case Condizione::NonFatturata:
        sql += QStringLiteral(" AND ifnull(IDFatturaEmessa, 0) = 0");
        break;
    case Condizione::DellaProForma:
        sql += QStringLiteral(" AND ifnull(IDFatturaEmessa, 0) = 0 AND ifnull(IDFatturaProForma, 0) IN (0, ?)");
        linea << a.idProForma;
        break;
    }
    return m_c->Esegui(sql, linea) > 0 ? a.id : 0;
}

std::optional<qint32> ScritturaAddebiti::RegistraAvviamento(qint64 codRubrica, const QString &sigla,
                                                            qint32 idAbbonamento, bool annua)
{
    const std::optional<Currency> importoAvviamento = ImportoAvviamento(m_c, sigla);
    if (!importoAvviamento)
        return std::nullopt;
    const QDate oggi = m_adesso.date();
    ImportoDaFatturare importo;
    importo.codRubrica = codRubrica;
    RigheRubrica::Addebito &a = importo.riga;
    a.idAbbonamento = idAbbonamento;
    a.codSiglaPrestazione = sigla;
    a.tipoServizio = Avviamento;
    a.tipoAddebito = 0;
    a.rigaInFattura = RigaAvviamento(
        m_c->Valore(QStringLiteral("SELECT RigaInFattura FROM Programmi WHERE SiglaProgramma = ?"), {sigla}).toString(),
        annua, oggi.year());
    a.importo = *importoAvviamento;
    a.codSiglaIva = mSiglaIva::SiglaIvaPrestazione(m_c, sigla, QString());
    a.codPianoDeiConti = mSiglaIva::ContoRicavoPrestazione(m_c, sigla);
    if (annua) {
        a.inizioPeriodo = oggi;
        a.finePeriodo = QDate(oggi.year(), 12, 31);
    }
    return Registra(importo, {});
}

std::optional<Currency> ScritturaAddebiti::ImportoAvviamento(const std::shared_ptr<tg::Connessione> &connessione,
                                                             const QString &sigla)
{
    tg::Recordset rs(connessione, QStringLiteral("SELECT ImportoAvviamento FROM Programmi WHERE SiglaProgramma = ?"),
                     {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return rs[QStringLiteral("ImportoAvviamento")].Importo();
}

bool ScritturaAddebiti::AvviamentoDaOffrire(const std::shared_ptr<tg::Connessione> &connessione, const QString &sigla)
{
    const std::optional<Currency> importo = ImportoAvviamento(connessione, sigla);
    return !importo || !importo->isZero();
}

QString ScritturaAddebiti::RigaAvviamento(const QString &riga, bool annua, int anno)
{
    return riga +
           (annua ? QStringLiteral(" - Anno ") + QString::number(anno) : QStringLiteral(" - Quota di avviamento"));
}
