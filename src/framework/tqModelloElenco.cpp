#include "framework/tqModelloElenco.h"

#include "common/Currency.h"
#include "common/Varianti.h"
#include "common/DateItaliane.h"
#include "common/TipiCampo.h"
#include "common/tqGestioneStringhe.h"

#include <QLocale>

using tqGestioneTabelle::Recordset;

namespace {

bool eData(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

// A format of the program's date forms ("dd/mm/yyyy", "dd/mm/yyyy hh:nn") in Qt's letters.
QString formatoDataQt(const QString &formato)
{
    QString r;
    QChar precedente;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato.at(i);
        qsizetype j = i;
        while (j < formato.size() && formato.at(j).toLower() == c.toLower())
            ++j;
        const qsizetype n = j - i;
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('s')) {
            r += QString(n, l);
            precedente = l;
        } else if (l == QLatin1Char('m')) {
            r += QString(n, precedente == QLatin1Char('h') ? QLatin1Char('m') : QLatin1Char('M'));
        } else if (l == QLatin1Char('n')) {
            r += QString(n, QLatin1Char('m'));
        } else if (l == QLatin1Char('h')) {
            r += QString(n, QLatin1Char('H'));
            precedente = l;
        } else {
            r += formato.mid(i, n);
        }
        i = j;
    }
    return r;
}

std::optional<double> leggiNumero(const QString &testo)
{
    const QString t = testo.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (ok)
        return v;
    v = QLocale(QLocale::Italian).toDouble(t, &ok);
    if (ok)
        return v;
    return std::nullopt;
}

} // namespace

QString FormattaValoreColonna(const QVariant &valore, const QString &formato)
{
    if (!valore.isValid() || valore.isNull())
        return QString();
    if (!formato.isEmpty()) {
        if (eData(valore)) {
            const QString f = formatoDataQt(formato);
            return valore.metaType().id() == QMetaType::QDate ? valore.toDate().toString(f)
                                                              : valore.toDateTime().toString(f);
        }
        if (Varianti::ENumerico(valore) && (formato.contains(QLatin1Char('0')) || formato.contains(QLatin1Char('#')))) {
            QString testo = Currency::daVariant(valore).formatta(formato);
            // Leading zeros of the format ("00000" for codes).
            const QString interi = formato.section(QLatin1Char('.'), 0, 0);
            const int cifre = int(interi.count(QLatin1Char('0')));
            if (cifre > 1 && !interi.contains(QLatin1Char(','))) {
                const bool negativo = testo.startsWith(QLatin1Char('-'));
                if (negativo)
                    testo.remove(0, 1);
                const qsizetype virgola = testo.indexOf(QLatin1Char(','));
                const qsizetype lunghezza = virgola < 0 ? testo.size() : virgola;
                if (lunghezza < cifre)
                    testo.prepend(QString(cifre - lunghezza, QLatin1Char('0')));
                if (negativo)
                    testo.prepend(QLatin1Char('-'));
            }
            return testo;
        }
    }
    return tqGestioneStringhe::TestoDaValore(valore);
}

tqModelloElenco::tqModelloElenco(QObject *parent) : QAbstractTableModel(parent) {}

tqModelloElenco::~tqModelloElenco() = default;

void tqModelloElenco::ImpostaColonne(std::vector<DisposizioneFrame::DefinizioneColonna> colonne)
{
    beginResetModel();
    m_colonne = std::move(colonne);
    m_campi.clear();
    if (m_rs)
        for (const auto &c : m_colonne)
            m_campi.push_back(m_rs->IndiceCampo(c.campo));
    endResetModel();
}

QStringList tqModelloElenco::CampiMancanti() const
{
    QStringList r;
    if (!m_rs)
        return r;
    for (size_t i = 0; i < m_colonne.size(); ++i)
        if (m_campi[i] < 0)
            r << m_colonne[i].campo;
    return r;
}

void tqModelloElenco::ImpostaRecordset(std::unique_ptr<Recordset> recordset)
{
    beginResetModel();
    m_rs = std::move(recordset);
    m_campi.clear();
    m_campoId = -1;
    if (m_rs) {
        for (const auto &c : m_colonne)
            m_campi.push_back(m_rs->IndiceCampo(c.campo));
        m_campoId = m_rs->IndiceCampo(QStringLiteral("Id"));
    }
    endResetModel();
}

int tqModelloElenco::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->RecordCount();
}

int tqModelloElenco::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_colonne.empty())
        return int(m_colonne.size());
    return m_rs ? m_rs->FieldCount() : 0;
}

int tqModelloElenco::campoColonna(int colonna) const
{
    if (m_colonne.empty())
        return colonna;
    return colonna >= 0 && colonna < int(m_campi.size()) ? m_campi[size_t(colonna)] : -1;
}

QVariant tqModelloElenco::data(const QModelIndex &index, int role) const
{
    if (!m_rs || !index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole) {
        const int campo = campoColonna(index.column());
        if (campo < 0)
            return QVariant();
        const QString formato = m_colonne.empty() ? QString() : m_colonne[size_t(index.column())].formato;
        return FormattaValoreColonna(m_rs->Valore(index.row(), campo), formato);
    }
    if (role == Qt::TextAlignmentRole && !m_colonne.empty()) {
        switch (m_colonne[size_t(index.column())].allineamento) {
        case DisposizioneFrame::Destra:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case DisposizioneFrame::Centro:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return QVariant();
}

QVariant tqModelloElenco::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (!m_colonne.empty())
        return section >= 0 && section < int(m_colonne.size()) ? QVariant(m_colonne[size_t(section)].didascalia)
                                                               : QVariant();
    return m_rs && section >= 0 && section < m_rs->FieldCount() ? QVariant(m_rs->Colonna(section).nome) : QVariant();
}

Qt::ItemFlags tqModelloElenco::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::optional<int> tqModelloElenco::PrimaRigaDa(int campo, const QString &testo) const
{
    if (!m_rs || campo < 0 || campo >= m_rs->FieldCount())
        return std::nullopt;
    const int righe = m_rs->RecordCount();
    TipiCampo::Tipo tipo = m_rs->Colonna(campo).tipo;
    if (tipo == TipiCampo::Sconosciuto) {
        // A computed column: its values tell.
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_rs->Valore(r, campo);
            if (v.isNull())
                continue;
            tipo = eData(v) ? TipiCampo::Date : Varianti::ENumerico(v) ? TipiCampo::Double : TipiCampo::Text;
            break;
        }
    }
    switch (tipo) {
    case TipiCampo::Text:
    case TipiCampo::Memo:
    case TipiCampo::Sconosciuto:
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_rs->Valore(r, campo);
            if (!v.isNull() && v.toString().compare(testo, Qt::CaseInsensitive) >= 0)
                return r;
        }
        return -1;
    case TipiCampo::Currency: {
        const auto importo = Currency::daTesto(testo);
        if (!importo)
            return std::nullopt;
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_rs->Valore(r, campo);
            if (!v.isNull() && Currency::daVariant(v) >= *importo)
                return r;
        }
        return -1;
    }
    case TipiCampo::Date: {
        const QDateTime quando = DateItaliane::LeggiDataOra(testo);
        if (!quando.isValid())
            return std::nullopt;
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_rs->Valore(r, campo);
            if (v.isNull())
                continue;
            const QDateTime d = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            if (d >= quando)
                return r;
        }
        return -1;
    }
    case TipiCampo::Binary:
    case TipiCampo::LongBinary:
        return std::nullopt;
    default: {
        const auto numero = leggiNumero(testo);
        if (!numero)
            return std::nullopt;
        for (int r = 0; r < righe; ++r) {
            const QVariant v = m_rs->Valore(r, campo);
            if (!v.isNull() && v.toDouble() >= *numero)
                return r;
        }
        return -1;
    }
    }
}

QString tqModelloElenco::Intestazione(const QStringList &campi) const
{
    if (!m_rs || m_rs->Posizione() < 0 || m_rs->Posizione() >= m_rs->RecordCount())
        return QString();
    QStringList parti;
    for (const QString &nome : campi) {
        const int campo = m_rs->IndiceCampo(nome.trimmed());
        if (campo < 0)
            continue;
        const QVariant v = m_rs->Valore(m_rs->Posizione(), campo);
        if (v.isNull())
            continue;
        const TipiCampo::Tipo tipo = m_rs->Colonna(campo).tipo;
        if (tipo == TipiCampo::Currency)
            parti << QStringLiteral("Euro ") + Currency::daVariant(v).formatta(QStringLiteral("#,##0.00"));
        else if (tipo == TipiCampo::Date || eData(v))
            parti << (v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate())
                         .toString(QStringLiteral("dd/MM/yyyy"));
        else
            parti << tqGestioneStringhe::TestoDaValore(v);
    }
    return parti.join(QStringLiteral(" - "));
}

std::optional<qint32> tqModelloElenco::IdCorrente() const
{
    if (!m_rs || m_campoId < 0)
        return std::nullopt;
    const int p = m_rs->Posizione();
    if (p < 0 || p >= m_rs->RecordCount())
        return std::nullopt;
    return qint32(m_rs->Valore(p, m_campoId).toLongLong());
}

int tqModelloElenco::RigaDaId(qint32 id) const
{
    if (!m_rs || m_campoId < 0)
        return -1;
    const int righe = m_rs->RecordCount();
    for (int r = 0; r < righe; ++r)
        if (m_rs->Valore(r, m_campoId).toLongLong() == id)
            return r;
    return -1;
}
