#include "collections/ArchivioRegistroIncassi.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioRegistroIncassi::TestoSenzaIndirizzo =
    QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica");

namespace {

const QString Origine = QStringLiteral("ArchivioRegistroIncassi");

// A centred borderless table of one row: an empty cell 5% wide each side of
// the 90% cell holding contenuto.
QString blocco(const QString &classeLati, const QString &classe, const QString &contenuto)
{
    const QString lato = QStringLiteral("<td width=\"5%\" class=\"%1\"></td>").arg(classeLati);
    return QStringLiteral(
               "<div align=\"center\"><center><table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr>") +
           lato + QStringLiteral("<td width=\"90%\" class=\"%1\">").arg(classe) + contenuto + QStringLiteral("</td>") +
           lato + QStringLiteral("</tr></table></center></div>");
}

} // namespace

ArchivioRegistroIncassi::ArchivioRegistroIncassi(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

std::optional<SchedaRegistroIncasso> ArchivioRegistroIncassi::Leggi(qint32 idIncasso)
{
    ArchivioIncassi incassi(m_c);
    tg::Recordset rs(m_c, QStringLiteral("SELECT IDFatturaEmessa FROM Incassi WHERE ID = ?"), {idIncasso},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    SchedaRegistroIncasso s;
    const qint32 idDocumento = rs[0].IsNull() ? 0 : qint32(rs[0].Intero());
    s.documento = incassi.Documento(idDocumento).value_or(DocumentoIncassi());
    s.incassiDocumento = incassi.Incassi(idDocumento);
    for (const Incasso &i : std::as_const(s.incassiDocumento))
        if (i.id == idIncasso)
            s.incasso = i;
    s.incasso.id = idIncasso;
    s.incasso.idFatturaEmessa = idDocumento;
    if (s.documento.id != 0)
        s.ragioneSociale =
            m_c->Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"),
                        {s.documento.codRubrica})
                .toString();
    return s;
}

void ArchivioRegistroIncassi::Salva(const Incasso &incasso, bool partitaChiusa, const QDateTime &adesso)
{
    ArchivioIncassi(m_c).Salva(incasso, partitaChiusa, adesso);
}

bool ArchivioRegistroIncassi::Elimina(qint32 idIncasso)
{
    tg::Transazione t(m_c);
    const qint32 idDocumento =
        m_c->Valore(QStringLiteral("SELECT IFNULL(IDFatturaEmessa, 0) FROM Incassi WHERE ID = ?"), {idIncasso}).toInt();
    // A collection gone already leaves nothing to delete, nor a document to set.
    bool chiusa = false;
    if (idDocumento != 0 && ArchivioIncassi(m_c).Documento(idDocumento))
        chiusa = ScritturaIncassi(*m_c).Elimina(idIncasso, idDocumento, ChiusuraPartita::DalResiduo).value_or(false);
    t.commit();
    return chiusa;
}

QString ArchivioRegistroIncassi::DomandaEliminazione(const QString &note, Currency importo)
{
    return QStringLiteral("Confermi l'eliminazione di ") +
           (note + QStringLiteral(" di Euro ") + importo.formatta(QStringLiteral("#,##0.00"))).trimmed() +
           QLatin1Char('?');
}

QString ArchivioRegistroIncassi::EMailCliente(qint32 idIncasso)
{
    return m_c
        ->Valore(QStringLiteral("SELECT Rubrica.Email FROM Incassi "
                                "JOIN FattureEmesse ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                                "JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                                "WHERE Incassi.ID = ? ORDER BY Rubrica.ID LIMIT 1"),
                 {idIncasso})
        .toString();
}

QString ArchivioRegistroIncassi::IndirizzoAcapo(const QString &indirizzo)
{
    const qsizetype chiocciola = indirizzo.indexOf(QLatin1Char('@'));
    if (indirizzo.size() > 34 && chiocciola >= 0)
        return indirizzo.left(chiocciola).toHtmlEscaped() + QStringLiteral("<BR>") +
               indirizzo.mid(chiocciola).toHtmlEscaped();
    return indirizzo.toHtmlEscaped();
}

QString ArchivioRegistroIncassi::HtmlRiepilogo(const QString &primo, const QString &secondo)
{
    return blocco(QStringLiteral("TestoTitolo"), QStringLiteral("TestoNormale"),
                  QStringLiteral("<p align=\"left\"><b>") + primo.toHtmlEscaped() + QStringLiteral("</b><br>") +
                      secondo.toHtmlEscaped() + QStringLiteral("</p>"));
}

QString ArchivioRegistroIncassi::HtmlCollegamento(const QString &indirizzo)
{
    const QString testo =
        indirizzo.isEmpty() ? TestoSenzaIndirizzo : QStringLiteral("Invia E-MAIL a<BR>") + IndirizzoAcapo(indirizzo);
    return blocco(QStringLiteral("TestoNormale"), QStringLiteral("HelpNormale"),
                  QStringLiteral("<p align=\"center\"><a class=\"HelpComando\" style=\"text-decoration: none\" "
                                 "href=\"#Cmd:InviaEMail\" onmouseover=\"this.style.textDecoration='underline'\" "
                                 "onmouseout=\"this.style.textDecoration='none'\" "
                                 "onclick=\"EventoVB('#Cmd:InviaEMail','')\">") +
                      testo + QStringLiteral("</a></p>"));
}
