#include "archiving/CartellaConsultazione.h"

#include "archiving/DocumentiPdf.h"
#include "archiving/ElencoConsultazione.h"
#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"
#include "platform/cAvanzamentoStampe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace sa = SelezioneArchiviazione;

namespace CartellaConsultazione {

namespace {

const QString Origine = QStringLiteral("CartellaConsultazione");
const QString Titolo = QStringLiteral("Creazione Cartella di Consultazione");

[[noreturn]] void Fallisce(const QString &testo)
{
    throw Errore(CodiciErrore::ArgomentoNonValido, testo, Origine);
}

void CreaCartelle(const Parametri &p)
{
    for (const QString &c : {p.cartella, p.cartella + QStringLiteral("PDF/"), p.cartella + QStringLiteral("XML/"),
                             p.cartella + QStringLiteral("XMLStampe/")})
        if (!QDir().mkpath(c))
            Fallisce(QStringLiteral("Impossibile creare la cartella ") + c);
}

void CopiaFoglio(const Parametri &p, const QString &foglio)
{
    QString motivo;
    if (!FileCondivisi::Copia(p.cartellaFogli + foglio, p.cartella + QStringLiteral("XMLStampe/") + foglio,
                              tqGestioneStringheXML::LimiteFileTesto, &motivo, FileCondivisi::ModoFile))
        Fallisce(motivo.isEmpty() ? QStringLiteral("Impossibile copiare il file ") + foglio : motivo);
}

// The stylesheets a stylesheet includes or imports, by plain name beside it.
QStringList FogliInclusi(const QString &percorso)
{
    QByteArray testo;
    if (!FileCondivisi::Leggi(percorso, FileCondivisi::LimitePagina, testo))
        return {};
    static const QRegularExpression inclusione(
        QStringLiteral("<xsl:(?:include|import)\\s+href\\s*=\\s*\"([^\"/\\\\]+)\""));
    QStringList nomi;
    for (auto i = inclusione.globalMatch(QString::fromUtf8(testo)); i.hasNext();) {
        const QString nome = i.next().captured(1);
        if (nome != QLatin1String("..") && !nomi.contains(nome))
            nomi << nome;
    }
    return nomi;
}

// The two invoice stylesheets, with what they include: the styled copies
// render in a browser without the program.
void CopiaFogli(const Parametri &p)
{
    QStringList fogli{FoglioPA, FoglioOrdinario};
    for (qsizetype i = 0; i < fogli.size(); ++i) {
        CopiaFoglio(p, fogli.at(i));
        for (const QString &incluso : FogliInclusi(p.cartellaFogli + fogli.at(i)))
            if (!fogli.contains(incluso))
                fogli << incluso;
    }
}

// A file of the folder being built, made anew (never written through a link;
// a second document naming the same e-invoice file writes it again). The
// folder is the run's own, and the index page, written last, tells a
// complete folder.
void ScriviNuovo(const QString &percorso, const QByteArray &contenuto)
{
    QFile::remove(percorso);
    QFile f(percorso);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(contenuto) != contenuto.size() || !f.flush()) {
        // The system's cause of the call that failed; a folder bearing the name says so.
        const QString causa = CauseErrori::File(f, errno);
        Fallisce(QStringLiteral("Impossibile scrivere il file ") + percorso + QStringLiteral(" (") + causa +
                 QLatin1Char(')'));
    }
}

// The document's e-invoice file: its copy, its styled copy and its row of the page.
void CopieXml(const Parametri &p, const QString &nomePdf, const QString &nomeFileFE, QString &pagina)
{
    const QString origine = p.cartellaFE + nomeFileFE;
    // A file of the shared folder: read as such (no link followed, its size capped).
    QByteArray byte;
    QString motivo;
    if (!FileCondivisi::Leggi(origine, tqGestioneStringheXML::LimiteFileTesto, byte, &motivo))
        Fallisce(motivo.isEmpty() ? QStringLiteral("Impossibile leggere il file ") + nomeFileFE : motivo);
    ScriviNuovo(p.cartella + QStringLiteral("XML/") + nomeFileFE, byte);
    // The styled copy and the row from the same bytes, not read again.
    const QString xml = LetturaDocumento::DocumentoXmlDaByte(origine, byte);
    const QString cessionario = LetturaXml::BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1);
    const ElencoConsultazione::RigaDocumento riga =
        ElencoConsultazione::RigaElenco(nomePdf, nomeFileFE, xml, cessionario);
    pagina += riga.html;
    // A text without declaration is UTF-8 to every reader: so it is written.
    ScriviNuovo(p.cartella + QStringLiteral("XMLStampe/") + nomeFileFE,
                TestoConFoglio(xml, riga.formatoTrasmissione).toUtf8());
}

// A register's file name names a file of the e-invoices folder, nothing else.
bool NomeSemplice(const QString &nome)
{
    return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           nome != QLatin1String(".") && nome != QLatin1String("..");
}

} // namespace

QString TestoConFoglio(const QString &xml, const QString &formatoTrasmissione)
{
    QString foglio;
    if (formatoTrasmissione == QLatin1String("FPA12"))
        foglio = FoglioPA;
    else if (formatoTrasmissione == QLatin1String("FPR12"))
        foglio = FoglioOrdinario;
    else
        return xml;
    const QString testo = tqVisteXML::InserisciFoglioStile(xml, foglio);
    if (tqVisteXML::FineDichiarazioneXml(xml) >= 0)
        return testo;
    // Without a declaration the instruction goes first, where a browser applies it.
    const QString istruzione =
        QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + foglio + QStringLiteral("\"?>\r\n");
    return istruzione + testo.chopped(istruzione.size());
}

int Crea(const Parametri &p, const QList<sa::DocumentoArchivio> &documenti)
{
    CreaCartelle(p);
    QString pagina = ElencoConsultazione::IntestazioneElenco(p.nomeAzienda, p.idCodice, p.anno, p.dal, p.al);
    CopiaFogli(p);

    const sa::Titoli titoli = sa::TitoliAziendaInLinea();
    QSet<QString> usati;
    // One progress for the whole run: the layouts' print jobs, one per document, show none of their own.
    cAvanzamentoStampe avanzamento(p.proprietario, Titolo, int(documenti.size()));
    int fatti = 0;
    for (const sa::DocumentoArchivio &d : documenti) {
        if (avanzamento.Interrotta())
            throw Errore(DocumentiPdf::EsecuzioneInterrotta,
                         QStringLiteral("Creazione della cartella di consultazione interrotta dall'utente: ") +
                             (fatti == 1 ? QStringLiteral("creato ") : QStringLiteral("creati ")) +
                             DocumentiPdf::DocumentiDi(fatti, int(documenti.size())) + QLatin1Char('.'),
                         Origine);
        const QString titolo = sa::TitoloDocumento(d, titoli);
        const QString nomePdf = sa::NomeNonUsato(sa::NomePdfConsultazione(titolo, d), d.id, usati);
        DocumentiPdf::Scrivi(d, titolo, p.cartella + QStringLiteral("PDF/") + nomePdf, DocumentiPdf::Uso::Consultazione,
                             p.proprietario, p.attendi);
        // A document without e-invoice (no register row, or its file gone) has its PDF only.
        if (NomeSemplice(d.nomeFileFE) && QFileInfo(p.cartellaFE + d.nomeFileFE).isFile())
            CopieXml(p, nomePdf, d.nomeFileFE, pagina);
        avanzamento.ImpostaAvanzamento(++fatti);
        if (p.attendi)
            p.attendi();
    }

    pagina += ElencoConsultazione::PiedeElenco(p.versione, p.sito);
    // Letters the page's code page lacks go in as character references.
    if (!tqGestioneStringheXML::ScriviFileTesto(p.cartella + QStringLiteral("Elenco.html"),
                                                tqGestioneStringheXML::RiferimentiCaratteri(pagina), false))
        Fallisce(QStringLiteral("Impossibile scrivere il file ") + p.cartella + QStringLiteral("Elenco.html"));
    return int(documenti.size());
}

} // namespace CartellaConsultazione
