#include "collections/ArchivioSaldaconto.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "invoicing/ScritturaIncassi.h"

namespace tg = tqGestioneTabelle;

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");

qint64 intero(const tg::Campo &c)
{
    return c.IsNull() ? 0 : c.Intero();
}

Currency somma(const QVariant &v)
{
    return Currency::daGrezzo(v.isNull() ? 0 : v.toLongLong());
}

// The block of the pane: the warning, the note and the balance, each in its paragraph.
QString bloccoSaldo(const QString &avviso, const QString &nota, const QString &saldo)
{
    const QString paragrafo = QStringLiteral("        <p align=\"%1\" style=\"margin-top: 0; margin-bottom: 0\">");
    return QStringLiteral("<div align=\"center\">"
                          "  <center>"
                          "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                          "    <tr>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "      <td width=\"90%\" class=\"TestoNormale\">") +
           paragrafo.arg(QStringLiteral("center")) + avviso + QStringLiteral("</p>") +
           paragrafo.arg(QStringLiteral("left")) + nota + QStringLiteral("</p>") +
           paragrafo.arg(QStringLiteral("center")) + saldo +
           QStringLiteral("</p>"
                          "      </td>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "    </tr>"
                          "  </table>"
                          "</div>");
}

QString cellaVuota(const char *larghezza)
{
    return QStringLiteral("  <td width=\"%1\" class=\"TestoTitolo\">").arg(QLatin1String(larghezza)) +
           QStringLiteral("  </td>");
}

QString cella(const char *larghezza, const char *classe, bool destra, const QString &testo)
{
    return QStringLiteral("  <td width=\"%1\" class=\"%2\"%3>")
               .arg(QLatin1String(larghezza), QLatin1String(classe),
                    destra ? QStringLiteral(" align=\"right\"") : QString()) +
           testo + QStringLiteral("  </td>");
}

QString inizioTabella(const char *titolo)
{
    return QStringLiteral("<div align=\"center\">"
                          "  <center>"
                          "  <p class=\"TestoTitolo\">"
                          "  ") +
           QLatin1String(titolo) +
           QStringLiteral("  </p>"
                          "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
}

const QString FineTabella = QStringLiteral("  </table></div>");

} // namespace

ArchivioSaldaconto::ArchivioSaldaconto(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione)) {}

std::vector<RigaSaldaconto> ArchivioSaldaconto::DocumentiAperti(qint32 idRubrica)
{
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.DataDocumento, "
                                    "FattureEmesse.NumeroDocumento, FattureEmesse.Importo, "
                                    "FattureEmesse.SegnoMovimento, "
                                    "(SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi "
                                    "WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID) AS Incassato "
                                    "FROM FattureEmesse JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice "
                                    "WHERE NOT IFNULL(FattureEmesse.PartitaChiusa, 0) AND Rubrica.ID = ? "
                                    "ORDER BY FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    std::vector<RigaSaldaconto> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaSaldaconto r;
        r.id = qint32(intero(rs[0]));
        r.dataDocumento = rs[1].IsNull() ? QDate() : rs[1].Data();
        r.numeroDocumento = qint32(intero(rs[2]));
        // A document without a sign counts as an invoice.
        r.importo = (rs[3].Importo() * (intero(rs[4]) < 0 ? -1 : 1)).arrotondato(2);
        r.incassato = somma(rs[5].Value()).arrotondato(2);
        righe.push_back(r);
    }
    return righe;
}

std::optional<BloccoCliente> ArchivioSaldaconto::Blocco(qint32 idRubrica)
{
    tg::Recordset rs(m_c, QStringLiteral("SELECT ID, Note FROM RubricaVarie WHERE IDRubrica = ? ORDER BY ID LIMIT 1"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return BloccoCliente{.id = qint32(intero(rs[0])), .note = rs[1].Testo()};
}

void ArchivioSaldaconto::Sblocca(qint32 idRubricaVarie)
{
    m_c->Esegui(QStringLiteral("DELETE FROM RubricaVarie WHERE ID = ?"), {idRubricaVarie});
}

AddebitiInSospeso ArchivioSaldaconto::Addebiti(qint32 idRubrica)
{
    AddebitiInSospeso a;
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT ImportiDaFatturare.codRubrica, Rubrica.RagioneSociale "
                                    "FROM ImportiDaFatturare JOIN Rubrica ON Rubrica.Codice = "
                                    "ImportiDaFatturare.codRubrica "
                                    "WHERE IFNULL(ImportiDaFatturare.IDFatturaEmessa, 0) = 0 AND Rubrica.ID = ? "
                                    "ORDER BY ImportiDaFatturare.ID"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return a;
    a.codRubrica = intero(rs[0]);
    a.ragioneSociale = rs[1].Testo();
    for (; !rs.Eof(); rs.MoveNext())
        ++a.conteggio;
    return a;
}

void ArchivioSaldaconto::Salva(const std::vector<RigaSaldaconto> &righe, const IncassoSaldaconto &incasso)
{
    tg::Transazione t(m_c);
    ScritturaIncassi scrittura(*m_c);
    for (const RigaSaldaconto &r : righe) {
        if (!r.spuntata)
            continue;
        if (m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE ID = ?"), {r.id}).toInt() == 0)
            throw Errore(ArchivioIncassi::Rifiutata, ArchivioIncassi::MessaggioDocumentoInesistente,
                         QStringLiteral("ArchivioSaldaconto"));
        Incasso i;
        i.idFatturaEmessa = r.id;
        i.dataIncasso = incasso.dataIncasso;
        i.importo = r.daIncassare;
        i.contoIncasso = incasso.contoIncasso;
        i.dataSistema = incasso.dataSistema;
        i.note = CalcoloSaldaconto::Nota(r, incasso.tipoIncasso);
        i.tipoIncasso = incasso.tipoIncasso;
        scrittura.Registra(i, r.Chiude() ? ChiusuraPartita::Chiusa : ChiusuraPartita::Invariata);
    }
    t.commit();
}

QString ArchivioSaldaconto::HtmlSaldoCliente(qint32 idRubrica, bool conRiga)
{
    QString html;
    if (conRiga) {
        QString avviso;
        QString nota;
        if (const std::optional<BloccoCliente> b = Blocco(idRubrica)) {
            avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");
            nota = b->note.toHtmlEscaped();
        }
        const bool aperte =
            m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse JOIN Rubrica ON "
                                       "FattureEmesse.codRubrica = Rubrica.Codice "
                                       "WHERE NOT IFNULL(FattureEmesse.PartitaChiusa, 0) AND Rubrica.ID = ?"),
                        {idRubrica})
                .toInt() > 0;
        const QVariant fatturato =
            m_c->Valore(QStringLiteral("SELECT SUM(IFNULL(FattureEmesse.Importo * FattureEmesse.SegnoMovimento, 0)) "
                                       "FROM FattureEmesse JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice "
                                       "WHERE Rubrica.ID = ?"),
                        {idRubrica});
        const Currency incassato =
            somma(m_c->Valore(QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi "
                                             "JOIN FattureEmesse ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                                             "JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice "
                                             "WHERE Rubrica.ID = ?"),
                              {idRubrica}));
        QString saldo;
        // A customer without documents has no sum at all, and no balance line.
        if (!fatturato.isNull()) {
            const Currency s = somma(fatturato) - incassato;
            if (aperte || s != Currency())
                saldo = QStringLiteral("<font color=\"#FF0000\"><B>Saldo Euro ") + s.formatta(FormatoImporto) +
                        QStringLiteral("</B></font>");
        }
        html = bloccoSaldo(avviso, nota, saldo);
    }

    tg::Recordset pf(m_c,
                     QStringLiteral("SELECT FattureProForma.DataDocumento, FattureProForma.NumeroDocumento, "
                                    "FattureProForma.Importo FROM FattureProForma JOIN Rubrica ON "
                                    "FattureProForma.codRubrica = Rubrica.Codice "
                                    "WHERE Rubrica.ID = ? AND FattureProForma.PartitaChiusa = 0 "
                                    "ORDER BY FattureProForma.ID"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (!pf.Eof()) {
        html += inizioTabella("Fatture ProForma") + QStringLiteral("<tr>") + cellaVuota("2%") +
                cella("40%", "TestoTitolo", false, QStringLiteral("  Data")) +
                cella("26%", "TestoTitolo", true, QStringLiteral("  Numero")) +
                cella("30%", "TestoTitolo", true, QStringLiteral("  Importo")) + cellaVuota("2%") +
                QStringLiteral("</tr>");
        for (; !pf.Eof(); pf.MoveNext())
            html += QStringLiteral("<tr>") + cellaVuota("2%") +
                    cella("40%", "TestoNormale", false,
                          pf[0].IsNull() ? QString() : DateItaliane::FormatoData(pf[0].Data())) +
                    cella("26%", "TestoNormale", true, QString::number(intero(pf[1]))) +
                    cella("30%", "TestoImporto", true, pf[2].Importo().formatta(FormatoImporto)) + cellaVuota("2%") +
                    QStringLiteral("</tr>");
        html += FineTabella;
    }

    tg::Recordset ad(m_c,
                     QStringLiteral("SELECT ImportiDaFatturare.RigaInFattura, ImportiDaFatturare.Importo "
                                    "FROM ImportiDaFatturare JOIN Rubrica ON "
                                    "ImportiDaFatturare.codRubrica = Rubrica.Codice WHERE Rubrica.ID = ? "
                                    "AND IFNULL(ImportiDaFatturare.IDFatturaEmessa, 0) = 0 "
                                    "AND IFNULL(ImportiDaFatturare.IDFatturaProForma, 0) = 0 "
                                    "ORDER BY ImportiDaFatturare.ID"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (!ad.Eof()) {
        html += inizioTabella("Importi da fatturare");
        for (; !ad.Eof(); ad.MoveNext())
            html += QStringLiteral("<tr>") + cellaVuota("2%") +
                    cella("71%", "TestoNormale", false, ad[0].Testo().toHtmlEscaped()) +
                    cella("25%", "TestoImporto", true, ad[1].Importo().formatta(FormatoImporto)) + cellaVuota("2%") +
                    QStringLiteral("</tr>");
        html += FineTabella;
    }
    return html;
}
