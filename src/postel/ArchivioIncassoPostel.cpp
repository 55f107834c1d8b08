#include "postel/ArchivioIncassoPostel.h"

#include "collections/ArchivioIncassi.h"
#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "invoicing/ScritturaIncassi.h"

#include <QSet>

#include <optional>
#include <utility>

namespace tg = tqGestioneTabelle;
using FileIncassoPostel::RigaIncasso;
using FileIncassoPostel::TipoRiga;

namespace {

// The invoice of a 16-character code: a range on the indexed payment code
// (the code up to the code with its last digit raised), then the exact
// prefix; the first by ID, taken as the smallest ID of the range (an
// aggregate that needs no sorting of the rows found) and then read by its
// key. The residue is the amount less its collections. The preview looks in
// any state; the run only at open invoices, and needs no more than the
// residue. Whole texts, so that each is prepared once per connection.
const QString Colonne = QStringLiteral("SELECT ID, NumeroDocumento, DataDocumento, Importo, PartitaChiusa, ");
const QString Prima = QStringLiteral(" FROM FattureEmesse WHERE ID = (SELECT min(ID) FROM FattureEmesse WHERE "
                                     "CodiceIncasso >= ? AND CodiceIncasso < ? AND substr(CodiceIncasso, 1, 16) = ? "
                                     "AND +SegnoMovimento = 1");
const QString CercaFattura =
    Colonne + QStringLiteral("EXISTS (SELECT 1 FROM Incassi WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID), ") +
    QLatin1String(ScritturaIncassi::Residuo) + Prima + QStringLiteral(")");
const QString CercaAperta = Colonne + QStringLiteral("0, ") + QLatin1String(ScritturaIncassi::Residuo) + Prima +
                            QStringLiteral(" AND PartitaChiusa = 0)");

struct FatturaTrovata
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data;
    Currency importo;
    bool chiusa = false;
    bool conIncassi = false;
    Currency residuo;
};

QVariantList Parametri(const QString &codice)
{
    QString sopra = codice;
    sopra[sopra.size() - 1] = QChar(sopra.back().unicode() + 1);
    return {codice, sopra, codice};
}

std::optional<FatturaTrovata> Cerca(tg::Connessione &c, const QString &codice, bool soloAperte)
{
    tg::Cursore q(c, soloAperte ? CercaAperta : CercaFattura, Parametri(codice));
    if (!q.Avanti())
        return std::nullopt;
    FatturaTrovata f;
    f.id = qint32(q.Intero(0));
    f.numero = q.Intero(1);
    f.data = q.Data(2);
    f.importo = q.Importo(3);
    f.chiusa = q.Booleano(4);
    f.conIncassi = q.Intero(5) != 0;
    f.residuo = q.Importo(6);
    return f;
}

} // namespace

ArchivioIncassoPostel::ArchivioIncassoPostel(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione))
{
}

QString ArchivioIncassoPostel::CartellaIncasso() const
{
    tg::Cursore q(*m_c, QStringLiteral("SELECT PathIncasso FROM Postel ORDER BY ID LIMIT 1"));
    return q.Avanti() ? q.Testo(0) : QString();
}

QString ArchivioIncassoPostel::ContoCorrente() const
{
    tg::Cursore q(*m_c, QStringLiteral("SELECT ContoCorrente FROM Postel ORDER BY ID LIMIT 1"));
    return q.Avanti() ? q.Testo(0) : QString();
}

QString ArchivioIncassoPostel::RigaElenco(qint64 numero, const QDate &data, Currency importo)
{
    return QStringLiteral("Fattura n. ") + QString::number(numero) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(data) + QStringLiteral(" di Euro ") + importo.formatta() + QStringLiteral("\r\n");
}

AnteprimaIncassoPostel ArchivioIncassoPostel::Anteprima(const QList<RigaIncasso> &righe) const
{
    // The invoices of the payment lines, in the order of the file.
    QList<std::pair<RigaIncasso, FatturaTrovata>> trovate;
    for (const RigaIncasso &r : righe) {
        if (r.tipo != TipoRiga::Pagamento)
            continue;
        if (const auto f = Cerca(*m_c, r.codice, false))
            trovate.append({r, *f});
    }
    const auto incassata = [](const FatturaTrovata &f) {
        return f.chiusa || (f.conIncassi && f.residuo <= Currency());
    };
    // What the run collects: an invoice not yet collected with a line whose date reads.
    QSet<qint32> daIncassare;
    for (const auto &[r, f] : trovate)
        if (r.data.isValid() && !incassata(f))
            daIncassare.insert(f.id);

    // Each invoice once in its list, at its first line.
    AnteprimaIncassoPostel a;
    QSet<qint32> elencate;
    for (const auto &[r, f] : trovate) {
        if (elencate.contains(f.id))
            continue;
        if (daIncassare.contains(f.id)) {
            // Listed at the line the run collects it from.
            if (!r.data.isValid())
                continue;
            a.daIncassare += RigaElenco(f.numero, f.data, f.residuo);
            ++a.numeroDaIncassare;
        } else if (incassata(f)) {
            a.giaIncassate += RigaElenco(f.numero, f.data, f.importo);
            ++a.numeroGiaIncassate;
        } else {
            a.dateIlleggibili += RigaElenco(f.numero, f.data, f.importo).chopped(2) +
                                 QStringLiteral(": data di pagamento illeggibile (\"") + r.testoData +
                                 QStringLiteral("\")\r\n");
            ++a.numeroDateIlleggibili;
        }
        elencate.insert(f.id);
    }
    return a;
}

int ArchivioIncassoPostel::Incassa(const QList<RigaIncasso> &righe, const QDateTime &adesso, const QString &cartella)
{
    tg::Transazione t(m_c);
    ScritturaIncassi scrittura(*m_c);
    int chiuse = 0;
    for (const RigaIncasso &r : righe) {
        if (r.tipo != TipoRiga::Pagamento || !r.data.isValid())
            continue;
        const auto f = Cerca(*m_c, r.codice, true);
        if (!f)
            continue; // no open invoice, or closed earlier in this run
        if (f->residuo > Currency()) {
            DocumentoIncassi d;
            d.numeroDocumento = qint32(f->numero);
            d.dataDocumento = f->data;
            Incasso i;
            i.idFatturaEmessa = f->id;
            i.dataIncasso = r.data;
            i.importo = f->residuo;
            i.tipoIncasso = TipoContoCorrentePostale;
            i.note = ArchivioIncassi::NotaPredefinita(d, TipoContoCorrentePostale);
            i.dataSistema = adesso;
            scrittura.Registra(i, ChiusuraPartita::Chiusa);
        } else {
            scrittura.ScriviPartita(f->id, ChiusuraPartita::Chiusa);
        }
        ++chiuse;
    }
    m_c->Esegui(QStringLiteral("UPDATE Postel SET PathIncasso = ? WHERE ID = (SELECT MIN(ID) FROM Postel)"),
                {cartella});
    t.commit();
    return chiuse;
}
