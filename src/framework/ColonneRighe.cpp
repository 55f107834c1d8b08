#include "framework/ColonneRighe.h"

#include "common/Errore.h"

namespace ColonneRighe {

void VerificaSenzaColonne(const GrigliaRighe &g)
{
    if (g.Colonne() > 0)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("La griglia ha già le sue colonne."),
                     g.objectName());
}

void ImpostaColonna(GrigliaRighe &g, const char *chiave, const char *intestazione, int larghezza, int disponibile,
                    const char *formatoColonna)
{
    const QString nome = QString::fromUtf8(chiave);
    g.AggiungiColonna(nome, QString::fromUtf8(intestazione),
                      larghezza < 0 ? qMax(0, disponibile + larghezza) : larghezza);
    if (formatoColonna)
        g.FormatoColonna(nome, QString::fromUtf8(formatoColonna));
}

} // namespace ColonneRighe
